// Runs the sniper program with scripts on standard input and checks what it prints and how it
// exits.

#include <gtest/gtest.h>

#include "tests/apps/cli_run.h"

using sniperCli::CliRun;
using sniperCli::runSniper;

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

TEST(SniperCli, AContentSceneFileIsPlayable) {
  CliRun r = runSniper("--headless --scene " FIXTURES "/scenes/Buttons.scene.json --script -",
                       "wait-for Canvas/PlayButton\n"
                       "text Canvas/InfoText\n"
                       "exists Canvas/Hint\n"
                       "tap Canvas/PlayButton\n"
                       "text Canvas/InfoText\n"
                       "exists Canvas/Hint\n"
                       "tree Canvas\n");
  EXPECT_EQ(r.out,
            "ok\nok Not yet\nok true\nok\nok Pressed\nok false\n"
            "ok Canvas\\n  InfoText\\n  PlayButton\\n  Hint (inactive)\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(runSniper("--headless --scene " FIXTURES "/scenes/Nope.scene.json --script -", "").exitCode, 2);
}
