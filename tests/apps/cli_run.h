#pragma once
// Runs the sniper program with a script on standard input and collects what it prints and how it
// exits.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace sniperCli {
struct CliRun {
  std::string out;
  int exitCode;
};

// capSeconds > 0 ends the program after that many real seconds (exit code 124): a run that
// would hang fails instead of stalling the suite.
inline CliRun runSniper(const std::string& args, const std::string& script, int capSeconds = 0) {
  // One file per call: tests of this binary may run at the same time.
  static int calls = 0;
  std::string scriptFile = testing::TempDir() + "sniper_cli_" + std::to_string(::getpid()) + "_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(calls++) + ".txt";
  std::ofstream(scriptFile) << script;
  std::string cap = capSeconds > 0 ? "timeout --kill-after=5 " + std::to_string(capSeconds) + " " : "";
  std::string cmd = cap + std::string(SNIPER_BINARY) + " " + args + " < " + scriptFile + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  CliRun r{{}, -1};
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::remove(scriptFile.c_str());
  return r;
}
}  // namespace sniperCli
