// Runs the sniper program with scripts on standard input and checks what it prints and how it
// exits.

#include <gtest/gtest.h>

#include "tests/apps/cli_run.h"

using sniperCli::CliRun;
using sniperCli::runSniper;

namespace {
// FIXTURES has to be a string literal, since it is joined to its neighbours at compile time.
const std::string kStart = "--headless --content " FIXTURES "/start";
}

TEST(SniperCli, WithoutASceneNamedTheStartSceneOpens) {
  CliRun r = runSniper(kStart + " --seed 4 --script -",
                       "wait-for Canvas/StartScreen/PlayButton\n"
                       "text Canvas/StartScreen/InfoText\n"
                       "tap Canvas/StartScreen/PlayButton\n"
                       "text **/InfoText\n"
                       "scenes\n"
                       "quit\n");
  // There is one reply line for each of the six commands, including the final quit.
  EXPECT_EQ(r.out, "ok\nok Tap Play\nok\nok Pressed\nok StartScean\nok\n");
  EXPECT_EQ(r.exitCode, 0);
  // Without a script the start scene plays for the given seconds.
  EXPECT_EQ(runSniper(kStart + " --seconds 0.5", "").exitCode, 0);
}

// The empty output shows that the script's step was never answered. Status 2 marks a run that
// could not start, against 1 for a script that failed.
TEST(SniperCli, AContentFolderWithoutTheStartSceneEndsWithAClearLine) {
  std::string err;
  CliRun r = runSniper("--headless --content " FIXTURES " --script -", "step\n", 0, "", &err);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(err.find("sniper: no scene StartScean in " FIXTURES), std::string::npos) << err;
}

// Asking whether a missing object exists is an ordinary question answered with false, while
// tapping it is an error. The step after each error has no reply, which shows that the rest of the
// script is dropped.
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
    CliRun r = runSniper(kStart + " --script -", c.script);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.exitCode, 1);
  }
  EXPECT_EQ(runSniper("--bogus", "").exitCode, 2);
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
  // The tree's line breaks arrive as a backslash and an n, so the reply stays on one line. The tap
  // leaves Hint in the tree but inactive, and exists then answers false for it.
  EXPECT_EQ(r.out,
            "ok\nok Not yet\nok true\nok\nok Pressed\nok false\n"
            "ok Canvas\\n  InfoText\\n  PlayButton\\n  Hint (inactive)\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(runSniper("--headless --scene " FIXTURES "/scenes/Nope.scene.json --script -", "").exitCode, 2);
}
