// MiniMap played through the program: `sniper --headless --scene MiniMap --offer SPEC` with a
// script of aim, fire and checks, to a win and to a loss by the alarm.

#include <gtest/gtest.h>

#include "tests/apps/cli_run.h"

namespace {

using sniperCli::CliRun;
using sniperCli::runSniper;

// The script lines for one shot, which answer with six lines: four plain "ok", then "ok true" for
// the fire, then "ok" for the closing wait. The path is aimed at again after a step, so the shot
// follows an aim taken after that step. Changing the commands here shifts the expected output of
// both tests that shoot.
std::string shootAt(const std::string& path) {
  return "wait 2.1\n"
         "aim " +
         path +
         "\n"
         "step\n"
         "aim " +
         path +
         "\n"
         "fire\n"
         "wait 0.5\n";
}

// Both seeds must give the same text to the letter, so nothing printed here may depend on the
// seed. The 60 in the offer is in seconds and shows as 01:00.
TEST(MiniMapCli, AimFireTheTargetDiesTheObjectivesTickTheCountDownRunsAndTheRunIsWon) {
  for (const char* seed : {"1", "5"}) {
    CliRun r = runSniper(std::string("--headless --seed ") + seed +
                             " --scene MiniMap --offer killTarget:Frank_Lee,kilInTime:60 --script -",
                         "step\nobjectives\n" + shootAt("**/Frank_Lee/Chest") +
                             "get **/Frank_Lee Target2 isDead\n"
                             "objectives\n"
                             "score\n"
                             "wait 0.8\n"
                             "text **/CountDownText(Clone)\n"
                             "get **/GameRunner GameRunner runResult\n"
                             "wait-for **/WonWindow(Clone) 10\n"
                             "get **/GameRunner GameRunner runResult\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The run still reads "running" while the countdown shows, although both objectives are
    // ticked. It turns to "won" by the time the win window is there, hence the second query after
    // wait-for.
    EXPECT_EQ(r.out,
              "ok\nok open:Kill Frank Lee; open:Kill target in 01:00\n"
              "ok\nok\nok\nok\nok true\nok\n"
              "ok true\n"
              "ok ticked:Kill Frank Lee; ticked:Kill target in 01:00\n"
              "ok 40\n"
              "ok\n"
              "ok Mission ends in: 5s\n"
              "ok running\n"
              "ok\n"
              "ok won\n")
        << "seed " << seed;
  }
}

// The alarm is asked about twice: half a second after the shot it is still false, and once the
// loss window appears it is true. This shows that the kill alone does not raise it at once.
TEST(MiniMapCli, ABodyguardFindsTheDeadCivilianCallsTheOthersAndTheRunIsLostByTheAlarm) {
  CliRun r = runSniper(
      "--headless --seed 3 --scene MiniMap --offer killTarget:Frank_Lee,killAllBodyGuards "
      "--script -",
      shootAt("**/C2/Chest") +
          "get **/C2 Target2 isDead\n"
          "get **/GameRunner GameRunner calledAllBodyguards\n"
          "wait-for **/LostWindow(Clone) 60\n"
          "get **/GameRunner GameRunner calledAllBodyguards\n"
          "get **/GameRunner GameRunner runResult\n"
          "score\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, "ok\nok\nok\nok\nok true\nok\nok true\nok false\nok\nok true\nok lost\nok -10\n");
}

// The refusals cover an unknown target, an offer number out of range, an unknown rifle, an offer
// without a scene and an option missing its value.
TEST(MiniMapCli, BadOffersRiflesAndPlacesAreRefused) {
  for (const char* args :
       {"--headless --scene MiniMap --offer killTarget:Nobody", "--headless --scene MiniMap --offer 1000",
        "--headless --scene MiniMap --rifle Musket", "--headless --offer killAllBodyGuards",
        "--headless --scene MiniMap --offer"})
    EXPECT_EQ(runSniper(args, "").exitCode, 2) << args;
  // Without a script the map plays for the given seconds and tells how the run stands.
  CliRun r = runSniper("--headless --scene MiniMap --offer 3 --rifle TracerRifle --seconds 1", "");
  // A mission still undecided when its seconds run out exits with 0, not as a failure.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "mission running\n");
}

}  // namespace
