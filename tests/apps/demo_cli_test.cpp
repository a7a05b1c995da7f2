// The demo that ./run play runs without a display: a Mountain mission played to its end.

#include <string>

#include "cli_run.h"

using sniperCli::runSniper;

namespace {
const std::string kDemoArgs = "--headless --scene Mountain --content " CONTENT_DIR
                              " --offer killTarget:Frank_Lee --script " DEMO_SCRIPT;
}

TEST(Demo, WinsTheMountainMissionFromAFixedSeed) {
  auto r = runSniper("--seed 1 " + kDemoArgs, "");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("ok ticked:Kill Frank Lee"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ok Your score: 50 points"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ok Your get: 550"), std::string::npos) << r.out;
}

TEST(Demo, OtherSeedsEndTooAndNeverHang) {
  // Every wait in the script is bounded, so a run ends: won, or with an error naming what did
  // not happen (the lost window instead of the won one).
  for (int seed : {5, 9}) {
    auto r = runSniper("--seed " + std::to_string(seed) + " " + kDemoArgs, "");
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << seed << "\n" << r.out;
    if (r.exitCode == 0) {
      EXPECT_NE(r.out.find("ok Your get:"), std::string::npos) << r.out;
    }
  }
}
