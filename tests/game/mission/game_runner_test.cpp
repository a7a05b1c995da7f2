// The mission runner on MiniMap: registration, objectives, the end test and the count-down.

#include <gtest/gtest.h>

#include "game/mission/mission_links.h"
#include "game/targets/day_time_light_maps_set.h"
#include "platform/time/clock.h"
#include "play_fixture.h"

namespace {

// The start scene's side of the scene switch: it only notes what it was asked.
class NotingSwitch : public plat::ComponentT<NotingSwitch>, public MissionSceneSwitch {
 public:
  static constexpr std::string_view kTypeName = "NotingSwitch";
  std::vector<std::string> asked;
  void restartScene(std::string_view name, float seconds) override {
    // Requests are noted as plain text with the seconds cut to a whole number, so a test can
    // compare one string.
    asked.push_back("restart " + std::string(name) + " " + std::to_string(int(seconds)));
  }
  void loadSceen(int scene, std::string_view unload) override {
    asked.push_back("load " + std::to_string(scene) + " " + std::string(unload));
  }
};

// The world owns the component, so the pointer is good only while the fixture lives.
NotingSwitch* addStartScene(plat::World& w) {
  return &w.createObjectIn(w.createScene("StartScean"), "StartScean").addComponent<NotingSwitch>();
}

TEST(GameRunner, ThinningKeepsTheFirstBodyguardsInSceneOrderWithDenseIds) {
  PlayFixture p("killAllBodyGuards,bodyguards:1");
  GameRunner& r = p.runner();
  ASSERT_EQ(r.allBodyGuards.size(), 1u);
  EXPECT_EQ(r.allBodyGuards[0]->name(), "G1");
  EXPECT_EQ(p.person("G2"), nullptr);
  // IDs follow this order. With G2 removed, C1 moves up to 2 and no gap is left.
  const char* order[] = {"Frank_Lee", "G1", "C1", "C2"};
  ASSERT_EQ(r.allTargetsOnMap.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.person(order[i])->ID, i) << order[i];
  // The objective text counts against the bodyguards kept, not the offer's count.
  EXPECT_EQ(r.objectiveText(0), "Kill all bodyguards (0/1)");
  p.person("G1")->dieOperation(1, true, false);
  EXPECT_EQ(r.objectiveText(0), "Kill all bodyguards (1/1)");
  EXPECT_EQ(r.objectiveState(0), 1);
}

TEST(GameRunner, TargetAtLastFailsAtOnceWhileAnotherMainIsOpenAndTicksWhenLast) {
  {
    // Frank_Lee dies while the bodyguards are still alive, so objective 2 fails at once although
    // the kill itself is counted.
    PlayFixture p("killTarget:Frank_Lee,killAllBodyGuards,targetAtLast");
    p.person("Frank_Lee")->dieOperation(0, true, false);
    EXPECT_EQ(p.runner().objectiveState(0), 1);
    EXPECT_EQ(p.runner().objectiveState(2), 2);
    EXPECT_FALSE(p.runner().targetKildFirst);
  }
  {
    PlayFixture p("killTarget:Frank_Lee,killAllBodyGuards,targetAtLast");
    p.person("G1")->dieOperation(0, true, false);
    p.person("G2")->dieOperation(0, true, false);
    p.person("Frank_Lee")->dieOperation(0, true, false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.runner().objectiveState(i), 1) << i;
    // A civilian who then finds no one alive to tell restarts the count-down at 11.
    p.runFor(25);
    EXPECT_EQ(p.runner().runResult, GameRunner::runEnd::won);
  }
}

TEST(GameRunner, KillInBulletsSevenFailsOnTheEighthShotAndTicksWithSeven) {
  for (int shots : {7, 8}) {
    PlayFixture p("killTarget:Frank_Lee,killInBullets:7", 10);
    // Aimed 200 units up so that the shots use up bullets without hitting anyone.
    for (int i = 0; i < shots; ++i) ASSERT_TRUE(p.fireAt({0, 200, 50})) << i;
    // Seven shots leave the objective open, since more could follow until the last main objective
    // is done. The eighth fails it for good, and the kill afterwards does not mend it.
    EXPECT_EQ(p.runner().objectiveState(1), shots == 8 ? 2 : 0) << shots;
    p.person("Frank_Lee")->dieOperation(0, true, false);
    EXPECT_EQ(p.runner().objectiveState(1), shots == 8 ? 2 : 1) << shots;
  }
}

TEST(GameRunner, KilInTimeTicksWhenTheLastMainResolvesAndFailsOnTheTickShowingTheLimit) {
  {
    PlayFixture p("killTarget:Frank_Lee,kilInTime:30");
    // Five of the thirty seconds pass with the objective still open; it is the kill that settles
    // it.
    p.runFor(5);
    EXPECT_EQ(p.runner().objectiveState(1), 0);
    p.person("Frank_Lee")->dieOperation(0, true, false);
    EXPECT_EQ(p.runner().objectiveState(1), 1);
  }
  {
    PlayFixture p("killTarget:Frank_Lee,kilInTime:3");
    GameRunner& r = p.runner();
    // Stops on the very step of the failure, so the timer text still shows the moment it happened:
    // at the limit, not a second after.
    ASSERT_TRUE(p.engine->runUntil([&] { return r.objectiveState(1) == 2; }, 10));
    EXPECT_EQ(r.timerT->text(), "00:03");
    EXPECT_FALSE(r.finishInTime);
  }
}

TEST(GameRunner, CountDownShowsFiveAfterOneSecondAndItsValuesStopAtZero) {
  PlayFixture p("killTarget:Frank_Lee");
  GameRunner& r = p.runner();
  p.person("Frank_Lee")->dieOperation(0, true, false);
  ASSERT_TRUE(r.gameOverMissions);
  // The checks at 0.95 s and 1.05 s bracket the first tick.
  p.runFor(0.95);
  EXPECT_TRUE(r.countDownShown().empty());
  p.runFor(0.1);
  ASSERT_EQ(r.countDownShown().size(), 1u);
  EXPECT_EQ(r.countDownText(), "Mission ends in: 5s");
  p.runFor(7);
  std::vector<std::string> want;
  // Seven ticks bring six different values: zero is shown twice, because the count stops there
  // instead of going to -1.
  for (int v : {5, 4, 3, 2, 1, 0, 0}) want.push_back("Mission ends in: " + std::to_string(v) + "s");
  EXPECT_EQ(r.countDownShown(), want);
  EXPECT_EQ(r.runResult, GameRunner::runEnd::won);
  EXPECT_NE(p.world().findByPath("Canvas/CanvasSaftyScreen/WonWindow(Clone)"), nullptr);
}

TEST(GameRunner, AnAlarmAfterAWonCountDownRestartsTheCountAndStaysAWin) {
  PlayFixture p("killTarget:Frank_Lee");
  GameRunner& r = p.runner();
  p.person("Frank_Lee")->dieOperation(0, true, false);
  p.runFor(3.05);
  // Three ticks have shown 5, 4 and 3, so timeLeft already holds the value to be shown next.
  EXPECT_EQ(r.timeLeft, 2);
  r.CallAllBodyguards(*p.person("G1"));
  EXPECT_EQ(r.timeLeft, 5);
  EXPECT_FALSE(r.gameOver);
  // Enough for the whole count to run again from 5.
  p.runFor(8);
  EXPECT_EQ(r.runResult, GameRunner::runEnd::won);
}

TEST(GameRunner, MissingOrGoneTargetsLeaveObjectivesOpenAndAreNotAlive) {
  {
    // The named target is not on this map, so even with everyone dead the objective stays open and
    // no count-down begins.
    PlayFixture p("killTarget:Bob_Usoru");
    for (const char* n : {"Frank_Lee", "G1", "G2", "C1", "C2"}) p.person(n)->dieOperation(0, true, false);
    EXPECT_EQ(p.runner().objectiveState(0), 0);
    EXPECT_FALSE(p.runner().gameOverMissions);
  }
  {
    PlayFixture p("killTarget:Frank_Lee,killAllBodyGuards");
    // Removed from the world instead of killed, so the runner is left with an entry whose object
    // is gone. The later calls have to pass over it and still reach the others.
    plat::destroy(p.person("Frank_Lee")->object());
    EXPECT_FALSE(p.runner().findAliveTarget());
    // The people left go on answering: C1 stands within the box round the stray bullet, G1 outside.
    Target2& c1 = *p.person("C1");
    Target2& g1 = *p.person("G1");
    p.runner().findClosestTargetAndSendToPoint({0, 0, 40});
    EXPECT_EQ(c1.alertPlayer, 1);
    EXPECT_EQ(g1.alertPlayer, 0);
    p.runner().setTargetInfo();
    p.runFor(1);
    EXPECT_EQ(c1.targetPoint, (plat::Vec3{0, 0, 40})) << "walks to look";
    EXPECT_EQ(p.runner().objectiveState(0), 0);
  }
}

TEST(GameRunner, ATargetLeavingByGondolaLosesTheRun) {
  PlayFixture p("killTarget:Frank_Lee");
  // ID 0 is Frank_Lee, the first in scene order.
  p.runner().TargetDiedMissionFaild(0);
  EXPECT_EQ(p.runner().objectiveState(0), 2);
  p.runFor(8);
  EXPECT_EQ(p.runner().runResult, GameRunner::runEnd::lost);
}

TEST(GameRunner, OnlyTheNamedTargetRidingAwayDecidesAKillObjective) {
  struct Case {
    const char* rider;
    bool killFirst;
    int objective;
    GameRunner::runEnd end;
  };
  // After the kill, another person riding away changes nothing: the objective stays at 1 and the
  // run is won. If the living target rides away, the objective fails and the run is lost.
  const Case cases[] = {{"C1", true, 1, GameRunner::runEnd::won},
                        {"G1", true, 1, GameRunner::runEnd::won},
                        {"Frank_Lee", false, 2, GameRunner::runEnd::lost}};
  for (const Case& c : cases) {
    PlayFixture p("killTarget:Frank_Lee");
    GameRunner& r = p.runner();
    if (c.killFirst) p.person("Frank_Lee")->dieOperation(0, true, false);
    r.TargetDiedMissionFaild(p.person(c.rider)->ID);
    EXPECT_EQ(r.objectiveState(0), c.objective) << c.rider;
    EXPECT_EQ(r.targetKild, c.killFirst) << c.rider;
    p.runFor(8);
    EXPECT_EQ(r.runResult, c.end) << c.rider;
  }
}

TEST(GameRunner, ThePinchSettingHidesTheZoomSliderAtStart) {
  for (bool pinch : {true, false}) {
    GameSettings g;
    // True chooses the pinch, so the slider is expected to be hidden exactly when useZoomSlider is
    // true.
    g.useZoomSlider = pinch;
    PlayFixture p("killTarget:Frank_Lee", 10, 4, sameInfo::bullet::normal, g);
    ASSERT_TRUE(p.view().zoomSlider);
    EXPECT_EQ(p.view().zoomSlider->object().activeSelf(), !pinch) << pinch;
  }
}

TEST(GameRunner, RestartAndQuitWithoutAStartSceneLeaveThePausedWorldStopped) {
  for (bool quit : {false, true}) {
    PlayFixture p("killTarget:Frank_Lee");
    ControlCamera& v = p.view();
    plat::AudioClip empty("Empty");
    v.noBulletInGunSound = &empty;
    v.ZoomFunction();
    v.PouseGame();
    ASSERT_FLOAT_EQ(plat::Time::scale(), 0);
    if (quit)
      v.Quit();
    else
      v.Restart();
    p.runFor(1);
    // With no start scene to take the request, neither call ends the pause. They differ only in
    // the sound: Quit unloads it and Restart keeps it.
    EXPECT_FLOAT_EQ(plat::Time::scale(), 0) << quit;
    EXPECT_TRUE(v.onPause) << quit;
    EXPECT_EQ(empty.isDataLoaded(), !quit) << "the empty-rifle sound goes with the run";
  }
}

TEST(GameRunner, RestartAndQuitThroughTheStartSceneEndThePauseAndTheScopeView) {
  for (bool quit : {false, true}) {
    NotingSwitch* start = nullptr;
    // The start scene is added through the fixture's callback, which also fills the captured
    // pointer, so start is set before the first use below.
    PlayFixture p("killTarget:Frank_Lee", 10, 4, sameInfo::bullet::normal, {},
                  [&](plat::World& w) { start = addStartScene(w); });
    ControlCamera& v = p.view();
    v.ZoomFunction();
    v.PouseGame();
    if (quit)
      v.Quit();
    else
      v.Restart();
    EXPECT_FLOAT_EQ(plat::Time::scale(), 1) << quit;
    // Exactly one request is expected, and it names the map to restart or unload.
    ASSERT_EQ(start->asked.size(), 1u);
    EXPECT_EQ(start->asked[0], quit ? "load 2 MiniMap" : "restart MiniMap 4");
    if (!quit) {
      EXPECT_FALSE(v.onPause);
      EXPECT_FALSE(v.onFirescrean);
    }
  }
}

TEST(GameRunner, AMapWithoutAnOfferHasNoObjectivesAndNoBodyguards) {
  PlayFixture p("");
  EXPECT_TRUE(p.runner().missionAchived.empty());
  EXPECT_TRUE(p.runner().allBodyGuards.empty());
  // Without an offer the bodyguards are taken off the map itself, not just left out of the
  // runner's list.
  EXPECT_EQ(p.person("G1"), nullptr);
}

TEST(GameRunner, TheMapIsLitForTheOffersTimeOfDayAtStart) {
  struct Case {
    const char* offer;
    const char* scope;
    bool nightLightOn, nightMaps;
  };
  const Case cases[] = {{"killTarget:Frank_Lee", "DayScope", false, false},
                        {"killTarget:Frank_Lee,night", "NightScope", true, true},
                        {"", "DayScope", false, false}};  // without an offer: by day
  for (const Case& c : cases) {
    PlayFixture p(c.offer);
    ASSERT_NE(p.runner().ScopeBlure, nullptr) << c.offer;
    EXPECT_EQ(p.runner().ScopeBlure->name(), c.scope) << c.offer;
    ASSERT_EQ(p.runner().itemsToHideDay.size(), 1u);
    // Objects in itemsToHideDay are active only at night.
    EXPECT_EQ(p.runner().itemsToHideDay[0]->activeSelf(), c.nightLightOn) << c.offer;
    auto* lighting = p.runner().getComponent<DayTimeLightMapsSet>();
    EXPECT_EQ(lighting->lightMapsSeted(), c.nightMaps) << c.offer;
    // Quit has to drop the night light maps; after a day case the flag simply stays false.
    p.runner().Quit();
    EXPECT_FALSE(lighting->lightMapsSeted()) << c.offer;
  }
}

}  // namespace
