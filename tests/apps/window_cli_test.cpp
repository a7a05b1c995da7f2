// The program with a display (a virtual one under xvfb-run): the window opens at the start scene
// and a script plays it through the window's frames, on the application engine.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/apps/cli_run.h"

// Under the sanitizers the leak check is off for this run: the graphics and audio libraries keep
// allocations for the process's life that a fast unwind cannot tell apart; the window's code is
// leak-checked in its own test (tests/frontend), which runs in-process with suppressions.
TEST(WindowCli, TheWindowOpensAtTheStartSceneAndAScriptPlaysIt) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  std::string err;
  sniperCli::CliRun r =
      sniperCli::runSniper("--content " FIXTURES "/start --seed 2 --script -",
                           "wait-for Canvas/StartScreen/PlayButton\n"
                           "tap Canvas/StartScreen/PlayButton\n"
                           "text Canvas/StartScreen/InfoText\n"
                           "scenes\n"
                           "quit\n",
                           120,
                           "SNIPER_SERVER_KEY=k LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "
                           "ASAN_OPTIONS=detect_leaks=0",
                           &err);
  if (err.find("no window") != std::string::npos) GTEST_SKIP() << err;
  EXPECT_EQ(r.out, "ok\nok\nok Pressed\nok StartScean\nok\n") << err;
  EXPECT_EQ(r.exitCode, 0) << err;
}
