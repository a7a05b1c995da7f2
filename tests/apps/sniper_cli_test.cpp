// Runs the sniper program with scripts on standard input and checks what it prints and how it
// exits.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {
struct CliRun {
  std::string out;
  int exitCode;
};

CliRun runSniper(const std::string& args, const std::string& script) {
  std::string scriptFile = testing::TempDir() + "sniper_cli_script.txt";
  std::ofstream(scriptFile) << script;
  std::string cmd = std::string(SNIPER_BINARY) + " " + args + " < " + scriptFile + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  CliRun r{{}, -1};
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
}  // namespace

TEST(SniperCli, AScriptPlaysTheStartScreen) {
  CliRun r = runSniper("--headless --seed 4 --script -",
                       "wait-for Canvas/StartScreen/PlayButton\n"
                       "text Canvas/StartScreen/InfoText\n"
                       "tap Canvas/StartScreen/PlayButton\n"
                       "text **/InfoText\n"
                       "wait-for Target 2\n"
                       "exists Target\n"
                       "set Target Walker stops 7\n"
                       "get Target Walker stops\n"
                       "scenes\n"
                       "quit\n");
  EXPECT_EQ(r.out,
            "ok\nok Tap Play\nok\nok Loading Mountain\nok\nok true\nok\nok 7\nok StartScean Mountain\nok\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(SniperCli, TheFirstErrorEndsTheRunWithAFailingStatus) {
  struct Case {
    const char* script;
    const char* out;
  };
  const Case cases[] = {
      {"exists Nowhere\ntap Nowhere\nstep\n", "ok false\nerror: no object at Nowhere\n"},
      {"fly away\nstep\n", "error: unknown command \"fly\"\n"},
  };
  for (const auto& c : cases) {
    CliRun r = runSniper("--headless --script -", c.script);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.exitCode, 1);
  }
  EXPECT_EQ(runSniper("--bogus", "").exitCode, 2);
}

TEST(SniperCli, TheSmokeScriptOfPlayRunsToTheEnd) {
  CliRun r = runSniper("--headless --seed 1 --script " SMOKE_SCRIPT, "");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
}
