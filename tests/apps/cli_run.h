#pragma once
// Runs the sniper program with a script on standard input and collects what it prints and how it
// exits.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace sniperCli {
struct CliRun {
  std::string out;
  int exitCode;
};

// The device data folder the program gets (through XDG_DATA_HOME) unless a test names one:
// never the real home's.
inline std::string deviceDataHome() {
  return testing::TempDir() + "sniper_cli_xdg_" + std::to_string(::getpid());
}

// capSeconds > 0 ends the program after that many real seconds (exit code 124): a run that
// would hang fails instead of stalling the suite. `env` goes before the command
// ("NAME=value ..."); `err`, when given, receives what the program printed on standard error.
inline CliRun runSniper(const std::string& args, const std::string& script, int capSeconds = 0,
                        const std::string& env = "", std::string* err = nullptr) {
  // One file per call: tests of this binary may run at the same time.
  static int calls = 0;
  std::string scriptFile = testing::TempDir() + "sniper_cli_" + std::to_string(::getpid()) + "_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(calls++) + ".txt";
  std::ofstream(scriptFile) << script;
  std::string cap = capSeconds > 0 ? "timeout --kill-after=5 " + std::to_string(capSeconds) + " " : "";
  std::string errFile = scriptFile + ".err";
  std::string cmd = "env XDG_DATA_HOME=" + deviceDataHome() + " " + env + " " + cap +
                    std::string(SNIPER_BINARY) + " " + args + " < " + scriptFile + " 2>" +
                    (err ? errFile : std::string("/dev/null"));
  FILE* p = popen(cmd.c_str(), "r");
  CliRun r{{}, -1};
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::remove(scriptFile.c_str());
  if (err) {
    std::ifstream e(errFile);
    err->assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    std::remove(errFile.c_str());
  }
  return r;
}
}  // namespace sniperCli
