// Scripted runs through the headless driver on MiniMap: one won, one lost by the alarm.

#include <gtest/gtest.h>

#include <sstream>

#include "game/profile/static_value.h"
#include "play_fixture.h"

namespace {

// Runs the script text to its end or its first stop and returns the driver's exit code; out is
// overwritten with all that was printed. The play commands are added before the run so that the
// script can use them.
int runScript(PlayFixture& p, const std::string& script, std::string& out) {
  plat::headless::ScriptDriver driver(*p.engine);
  play::addPlayCommands(driver, *p.engine);
  std::istringstream in(script);
  std::ostringstream o;
  int rc = driver.run(in, o);
  out = o.str();
  return rc;
}

TEST(PlayE2E, AimFireTheTargetDiesTheObjectivesTickAndTheRunIsWon) {
  PlayFixture p("killTarget:Frank_Lee,kilInTime:60");
  // Frank holds still where the rifle can see him.
  p.hold("Frank_Lee", {-2, 0, 30});
  std::string out;
  // The head is aimed at twice with one frame between, so the shot is lined up on the view as it
  // stands after that step. Objectives and score are read before waiting for the window, which
  // shows that they change with the kill itself.
  int rc = runScript(p,
                     "wait 2.1\n"
                     "aim **/Frank_Lee/Head\n"
                     "step\n"
                     "aim **/Frank_Lee/Head\n"
                     "fire\n"
                     "wait 0.5\n"
                     "get **/Frank_Lee Target2 isDead\n"
                     "objectives\n"
                     "score\n"
                     "wait-for **/WonWindow(Clone) 10\n"
                     "get **/GameRunner GameRunner runResult\n",
                     out);
  EXPECT_EQ(rc, 0) << out;
  // Three replies in a row: the target is dead, both objectives are ticked and the score is 50.
  // The limit of 60 seconds is shown as 01:00.
  EXPECT_NE(out.find("ok true\nok ticked:Kill Frank Lee; ticked:Kill target in 01:00\nok 50\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("ok won"), std::string::npos) << out;
}

TEST(PlayE2E, ABodyguardSeesABodyCallsTheOthersAndTheRunIsLostByTheAlarm) {
  // Neither objective is about the civilian C1, so shooting him resolves nothing and leaves the
  // alarm to end the run.
  PlayFixture p("killTarget:Frank_Lee,killAllBodyGuards");
  // G1, on its way somewhere, faces the spot where the civilian falls.
  Target2& g1 = p.hold("G1", {-6, 0, 30});
  g1.transform().setEulerAngles({0, 0, 0});
  // G1 needs a running agent to walk over to the body, which lies 4.5 across and 6 ahead, so 7.5
  // away.
  g1.agent->setEnabled(true);
  g1.lastVisitedPoint = -2;  // on its way, so it gets an arrival step at the body
  p.hold("C1", {-1.5f, 0, 36});
  std::string out;
  int rc = runScript(p,
                     "wait 2.1\n"
                     "aim **/C1/Head\n"
                     "step\n"
                     "aim **/C1/Head\n"
                     "fire\n"
                     "wait 0.5\n"
                     "get **/C1 Target2 isDead\n"
                     "wait-for **/LostWindow(Clone) 60\n"
                     "get **/GameRunner GameRunner runResult\n"
                     "get **/GameRunner GameRunner calledAllBodyguards\n",
                     out);
  EXPECT_EQ(rc, 0) << out;
  // The second reply ties the loss to the alarm: calledAllBodyguards is true when the run has
  // ended.
  EXPECT_NE(out.find("ok lost\nok true"), std::string::npos) << out;
}

TEST(PlayE2E, AScriptReadsAndSetsTheCarriedValuesAndTheRunsSettings) {
  // Starts from false, so that the true read back can only come from the script's own set.
  StaticValue::bonusBuyed = false;
  GameSettings g;
  // The same 20 must be readable both from the carried gameSet and from the runner's gameSettings.
  g.sensitivity = 20;
  PlayFixture p("killTarget:Frank_Lee", 10, 4, sameInfo::bullet::normal, g);
  std::string out;
  // The last command gives an enum field a number; it takes names such as Hard, so that line
  // prints an error and the exit code becomes 1.
  int rc = runScript(p,
                     "set **/GameRunner StaticValue bonusBuyed true\n"
                     "get **/GameRunner StaticValue bonusBuyed\n"
                     "get **/GameRunner StaticValue gameSet.sensitivity\n"
                     "get **/GameRunner GameRunner gameSettings.sensitivity\n"
                     "set **/ViewController ControlCamera settings.sensitivity 160\n"
                     "set **/ViewController ControlCamera settings.gameDifficulty Hard\n"
                     "get **/ViewController ControlCamera settings.gameDifficulty\n"
                     "set **/ViewController ControlCamera settings.gameDifficulty 3\n",
                     out);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(out, "ok\nok true\nok 20\nok 20\nok\nok\nok Hard\nerror: \"3\" is not a value of this field\n");
  EXPECT_TRUE(StaticValue::bonusBuyed);
  // The view's look speeds take the new sensitivity when next computed.
  p.view().ZoomFunction();
  // At zoom 40 this is 160 / 40 = 4, times 6 is 24, over 1920 gives 0.0125.
  EXPECT_NEAR(p.view().scopeMoveSpeedCalX, 160.f / 40 * 6 / 1920, 1e-6);
  // The value is static, so it is put back for the tests that run afterwards.
  StaticValue::bonusBuyed = false;
}

}  // namespace
