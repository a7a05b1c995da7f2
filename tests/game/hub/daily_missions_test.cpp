// The daily missions in the hub against the real server: a set per UTC day (written to the local
// file at once), progress carried from won missions, the payout at the next check, the windows
// and their back control, the countdown on the hub's clock, the star, and a restart.

#include <set>

#include "game/hub/daily_mission_window.h"
#include "game/hub/daily_missions.h"
#include "game/profile/formater.h"
#include "game/profile/save_and_load_data.h"
#include "game/ui/widget_tree.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "tests/game/hub/hub_fixture.h"

using namespace hub_testing;

namespace {

// Index of the last sign-in time in a player's server row, as passed to playerColumn.
constexpr int kLastLogin = 11;
// Open windows are found by these paths. A null result from findByPath means the window is closed,
// while a window that is only hidden is still found and has activeSelf() false.
constexpr std::string_view kSmall = "MainCanvas/SafeScreenArea/DailyMissionsWindow(Clone)";
constexpr std::string_view kFull = "MainCanvas/SafeScreenArea/DailyMissionsFullScreen(Clone)";

// Builds a goal in a chosen state. The arguments are not in the order of the saved text, which is
// type, award, target, done, amount, info, given: goal(getHeadShotsNum, 2, 2, money, 300, 2) is
// saved as "4,0,2,2,300,2,0".
DailyMissionsCretor goal(dailyMissionType type, int target, int done, DailyMissionsCretor::Awards award,
                         int amount, int info = 0, int given = 0) {
  DailyMissionsCretor m{type, award};
  m.missionsToFinishNum = target;
  m.missionsToFinishAchvedNum = done;
  m.awardNum = amount;
  m.missionInfo = info;
  m.awardGiven = given;
  m.setTitle();
  return m;
}

class DailyMissionsTest : public HubTest {
 protected:
  DailyMissions& daily(MainGameRuner& hub) { return *hub.dailyMissionsC; }
  // Reads the file again on each call, so it shows what was really written and not what the hub
  // holds in memory. The fallback text cannot equal a saved set, so a missing file fails the
  // comparison visibly.
  std::string fileDaily() {
    auto d = SaveAndLoadData::LoadData(engine.dataFolder());
    return d ? d->dailyMissions : "<no file>";
  }
  // Presses the button and runs one engine step, so the effects can be checked straight after. A
  // failed assert here leaves only this helper, and the test itself carries on.
  void press(std::string_view path) {
    plat::GameObject* o = world().findByPath(path);
    ASSERT_NE(o, nullptr) << path;
    o->getComponent<plat::Button>()->press();
    engine.step();
  }
  std::string text(std::string_view path) {
    plat::GameObject* o = world().findByPath(path);
    auto* t = o ? o->getComponent<plat::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  // Returns -1 for a missing image, which no expected fill between 0 and 1 can match.
  float fill(std::string_view path) {
    plat::GameObject* o = world().findByPath(path);
    auto* i = o ? o->getComponent<plat::Image>() : nullptr;
    return i ? i->fillAmount() : -1;
  }
  // The hub unloaded and its record read again from the server, as the next start of the game
  // would find them.
  MainGameRuner& restartHub() {
    // Waits for outstanding saves first. Otherwise the record read back below could be older than
    // what the hub had already sent.
    EXPECT_TRUE(settle());
    world().unloadScene("MainGarage");
    engine.steps(5);
    // Static values outlive the scene, so they are reset by hand to imitate a new process.
    StaticValue::reset();
    // The old sign-in time is wiped from the channel's copy, so a time found after the restart
    // cannot be a leftover of the previous run.
    channel->uDat.lastLogInTime.clear();
    channel->GetData(std::to_string(channel->uDat.userId), "", TransportData::dataTrasport::getDataMain,
                     startScene);
    EXPECT_TRUE(settle());
    return openHub();
  }
  // Sets the sign-in time the hub will start from, so it has to be called before openHub.
  void lastSignIn(plat::TimePoint t) { channel->uDat.lastLogInTime = Formater::FormatTime(t); }
};

TEST_F(DailyMissionsTest, ASetComesOnTheFirstCheckOfEachUtcDayAndReachesTheLocalFileAtOnce) {
  signInGuest();
  lastSignIn(at(2026, 3, 10, 8));
  // Ten seconds before midnight UTC: with a check each five seconds, the first falls at about
  // 23:59:55 and the second at about 00:00:00 on the 11th.
  engine.wallClock().set(at(2026, 3, 10, 23, 59, 50));
  MainGameRuner& hub = openHub();
  // No set yet: one is made at once, on the same day.
  std::string first = daily(hub).sMissionsInfoToSave();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(fileDaily(), first) << "the new set is in the local file right away";
  EXPECT_EQ(hub.daysOfPlayingInRow, 1) << "same day: no daily bonus";

  engine.runFor(5.5);  // the first five-second check, still the 10th
  EXPECT_EQ(daily(hub).sMissionsInfoToSave(), first);
  engine.runFor(5);  // the next one finds the 11th
  std::string second = daily(hub).sMissionsInfoToSave();
  EXPECT_NE(second, first);
  EXPECT_EQ(fileDaily(), second);
  // At least midnight and not equal to it, since the check lands on whichever frame follows the
  // boundary.
  EXPECT_GE(hub.lastLogin, at(2026, 3, 11));
  EXPECT_EQ(hub.daysOfPlayingInRow, 2) << "the daily bonus check ran first";
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kLastLogin), Formater::FormatTime(hub.lastLogin));

  // Long enough for further five-second checks on the 11th, none of which may replace the set.
  engine.runFor(10);
  EXPECT_EQ(daily(hub).sMissionsInfoToSave(), second) << "one set per day";
}

// What a generated goal of one type may look like: its title pattern and the inclusive range of
// its parameter. A range of 0 to 0 means the type has no parameter.
struct Drawn {
  const char* title;
  int infoMin, infoMax;
};
// Indexed by the number of dailyMissionType, so the rows must stay in the enum's order. Type 4,
// getHeadShotsNum, reads the fifth row: "Shoot {0} headshots" with 2 to 4.
const Drawn kDrawn[] = {{"Complete missions", 0, 0},   {"Get {0} points in mission", 100, 250},
                        {"Kill {0} bodyguards", 2, 4}, {"Complete missions without using scope", 0, 0},
                        {"Shoot {0} headshots", 2, 4}, {"Use regular bullets", 0, 0},
                        {"Use first gun", 0, 0}};

// Goals are drawn at random, so the limits are checked over 300 sets. The component sits on a bare
// object, as generating needs no hub.
TEST_F(DailyMissionsTest, GeneratedSetsHoldOneOrTwoGoalsOfDifferentTypesWithinTheirRanges) {
  DailyMissions& d = world().createObject("Button").addComponent<DailyMissions>();
  std::set<std::size_t> sizes;
  std::set<int> types;
  for (int i = 0; i < 300; ++i) {
    d.GenerateDayliMissions();
    sizes.insert(d.missions.size());
    ASSERT_GE(d.missions.size(), 1u);
    ASSERT_LE(d.missions.size(), 2u);
    if (d.missions.size() == 2) {
      EXPECT_NE(d.missions[0].missionsType, d.missions[1].missionsType);
    }
    for (const DailyMissionsCretor& m : d.missions) {
      types.insert(int(m.missionsType));
      EXPECT_GE(m.missionsToFinishNum, 1);
      EXPECT_LE(m.missionsToFinishNum, 3);
      EXPECT_EQ(m.missionsToFinishAchvedNum, 0);
      EXPECT_EQ(m.awardGiven, 0);
      const Drawn& want = kDrawn[int(m.missionsType)];
      EXPECT_EQ(m.title, want.title);
      EXPECT_GE(m.missionInfo, want.infoMin);
      EXPECT_LE(m.missionInfo, want.infoMax);
      // Indexed by the award's number: money (0) pays 100 to 500, gold (1) 4 to 10 and xp (2) 300
      // to 700.
      const int amountMin[] = {100, 4, 300}, amountMax[] = {500, 10, 700};
      EXPECT_GE(m.awardNum, amountMin[int(m.awards)]);
      EXPECT_LE(m.awardNum, amountMax[int(m.awards)]);
    }
  }
  // The checks in the loop would also pass if the same goal came every time. These two demand that
  // both set sizes and all seven types really turn up.
  EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2}));
  EXPECT_EQ(types.size(), 7u);
}

TEST_F(DailyMissionsTest, AWonMissionAdvancesTheCarriedGoalsItSatisfiesAndTheHubTakesThemBack) {
  signInGuest();
  lastSignIn(at(2026, 3, 10, 8));
  MainGameRuner& hub = openHub();
  using D = dailyMissionType;
  using A = DailyMissionsCretor::Awards;
  // Replaces the random set with known goals: two runs of at least 150 points, and one run with at
  // least 3 head shots.
  daily(hub).missions = {goal(D::richPoints, 2, 0, A::money, 300, 150),
                         goal(D::getHeadShotsNum, 1, 0, A::gold, 5, 3)};
  hub.selectedGun = hub.findSelectedGun("BoltRifle");
  hub.findSelectedGun("BoltRifle")->scopeOnGun = hub.loadScope.front();
  ASSERT_TRUE(hub.PlayMission(nullptr, "Mountain"));
  // PlayMission has put the goals into static storage, the place that survives the unloading of
  // the hub scene below.
  ASSERT_EQ(StaticValue::dailyMissionInfoStatic.size(), 2u);
  world().unloadScene("MainGarage");
  engine.steps(5);

  // Two won runs, as the mission's end hands them on: 150 points and 3 head shots, then again.
  WonRunFacts won;
  // Both facts sit exactly on their goals' limits, so each run counts for both. The first run
  // takes them to 1 of 2 and 1 of 1, the second to 2 of 2 and still 1 of 1.
  won.score = 150;
  won.headShots = 3;
  DailyMissionProgress::handOn(won);
  DailyMissionProgress::handOn(won);
  MainGameRuner& back = openHub(false);
  ASSERT_EQ(daily(back).missions.size(), 2u);
  EXPECT_EQ(daily(back).missions[0].missionsToFinishAchvedNum, 2);
  EXPECT_EQ(daily(back).missions[1].missionsToFinishAchvedNum, 1) << "never beyond the target";
  EXPECT_TRUE(StaticValue::dailyMissionInfoStatic.empty()) << "taken once";
}

TEST_F(DailyMissionsTest, EachKindOfGoalCountsTheWonRunsThatMeetIt) {
  using D = dailyMissionType;
  // A run that just misses every conditional goal below: 149 points for 150, 2 bodyguards for 3, 1
  // head shot for 2, scope used, tracer bullets and no BoltRifle. Only the plain "complete
  // missions" goal counts it.
  WonRunFacts base;
  base.score = 149;
  base.deadBodyGuards = 2;
  base.noZoom = false;
  base.headShots = 1;
  base.bulletType = sameInfo::bullet::tracer;
  base.rifleFamilies = {sameInfo::magCopatible::M4};
  // One goal type with its parameter, and a change that moves a single fact of the base run over
  // that goal's limit. The flags say whether the run counts before and after the change.
  struct Case {
    D type;
    int info;
    void (*change)(WonRunFacts&);
    bool advancesBefore, advancesAfter;
  };
  const Case cases[] = {
      {D::finsihNumMissions, 0, [](WonRunFacts&) {}, true, true},
      {D::richPoints, 150, [](WonRunFacts& f) { f.score = 150; }, false, true},
      {D::killNumOfBodyGuards, 3, [](WonRunFacts& f) { f.deadBodyGuards = 3; }, false, true},
      {D::notUseScopeNumOfMissions, 0, [](WonRunFacts& f) { f.noZoom = true; }, false, true},
      {D::getHeadShotsNum, 2, [](WonRunFacts& f) { f.headShots = 2; }, false, true},
      {D::useNormalBulletsNumMis, 0, [](WonRunFacts& f) { f.bulletType = sameInfo::bullet::normal; }, false,
       true},
      {D::useFirstGunNumMis, 0,
       [](WonRunFacts& f) { f.rifleFamilies.push_back(sameInfo::magCopatible::BoltRifle); }, false, true},
  };
  // No hub is opened in this test, so the receiver that handOn reports to is installed by hand.
  DailyMissions::installProgressReceiver();
  for (const Case& c : cases) {
    // A target of 3 leaves room for both runs, so the cap at the target cannot hide a wrong count.
    // For richPoints the count goes 0, then 1; for finsihNumMissions 1, then 2.
    StaticValue::dailyMissionInfoStatic = {goal(c.type, 3, 0, DailyMissionsCretor::Awards::xp, 400, c.info)};
    WonRunFacts f = base;
    DailyMissionProgress::handOn(f);
    EXPECT_EQ(StaticValue::dailyMissionInfoStatic[0].missionsToFinishAchvedNum, c.advancesBefore ? 1 : 0)
        << int(c.type);
    // The same run is handed on again with one fact changed, so a new advance can only come from
    // that fact. For the rifle goal BoltRifle is added behind M4, so it has to be found anywhere
    // in the list.
    c.change(f);
    DailyMissionProgress::handOn(f);
    EXPECT_EQ(StaticValue::dailyMissionInfoStatic[0].missionsToFinishAchvedNum,
              (c.advancesBefore ? 1 : 0) + (c.advancesAfter ? 1 : 0))
        << int(c.type);
  }
}

TEST_F(DailyMissionsTest, CompletedGoalsArePaidOnceAtTheNextCheckOpeningTheSmallWindowOnce) {
  signInGuest();
  lastSignIn(at(2026, 3, 10, 8));
  using D = dailyMissionType;
  using A = DailyMissionsCretor::Awards;
  // Both goals have reached their target but have awardGiven 0, the state in which the hub's check
  // owes a payout.
  StaticValue::dailyMissionInfoStatic = {goal(D::finsihNumMissions, 1, 1, A::gold, 7),
                                         goal(D::getHeadShotsNum, 2, 2, A::money, 300, 2)};
  MainGameRuner& hub = openHub(false);
  int windows = 0;
  // Counts the children by name, because a lookup by path would return one window even if each
  // goal had opened its own.
  plat::Transform& safe = world().findByPath("MainCanvas/SafeScreenArea")->transform();
  for (int i = 0; i < safe.childCount(); ++i)
    windows += safe.child(i).object().name() == "DailyMissionsWindow(Clone)";
  EXPECT_EQ(windows, 1) << "one window for both goals";
  EXPECT_FALSE(hub.dailyBonusClose);
  // The last number of each goal is awardGiven, now 1. It is this flag in the saved text that
  // keeps a later start from paying again.
  EXPECT_EQ(fileDaily(), "0,1,1,1,7,0,1;4,0,2,2,300,2,1") << "paid, and so saved";
  EXPECT_EQ(daily(hub).star->color, daily(hub).noMissionsColor) << "every goal done";

  hub.StartAllAinmations();
  EXPECT_FALSE(hub.rotateEnable) << "the window holds the hub";
  // At the pace of a screen, so each count's save is answered before the next is sent.
  ASSERT_TRUE(pump([&] { return hub.money == 1300; }, 10s, 16ms));
  EXPECT_EQ(hub.gold, 107);

  MainGameRuner& again = restartHub();
  // Six seconds cover one five-second check, the moment at which an unpaid goal would be paid and
  // the small window opened.
  engine.runFor(6);
  EXPECT_EQ(again.gold, 107) << "a paid goal is never paid again";
  EXPECT_EQ(again.money, 1300);
  EXPECT_EQ(world().findByPath(kSmall), nullptr);
}

TEST_F(DailyMissionsTest, TheStarShowsOpenGoalsInItsOwnColour) {
  signInGuest();
  lastSignIn(at(2026, 3, 10, 8));
  // One goal at 1 of 2 is enough to keep the star in the colour for open goals.
  StaticValue::dailyMissionInfoStatic = {
      goal(dailyMissionType::finsihNumMissions, 2, 1, DailyMissionsCretor::Awards::xp, 500)};
  MainGameRuner& hub = openHub();
  DailyMissions& d = daily(hub);
  EXPECT_EQ(d.star->color, d.MissionsColor);
  EXPECT_NE(d.MissionsColor, d.noMissionsColor) << "the content tells them apart";
  // The star whose colour changes must be the image on the button itself, or the player would not
  // see the change.
  EXPECT_EQ(
      d.star,
      world().findByPath("MainCanvas/SafeScreenArea/DailyMissionsButton/Star")->getComponent<plat::Image>());
}

TEST_F(DailyMissionsTest, TheWindowsShowProgressRewardsAndPicturesAndTheBackControlStepsBackThroughThem) {
  signInGuest();
  lastSignIn(at(2026, 3, 10, 8));
  using D = dailyMissionType;
  using A = DailyMissionsCretor::Awards;
  // Two goals that differ in every shown part: progress 1/2 against 0/3, gold against money, and a
  // title with a number against one without.
  StaticValue::dailyMissionInfoStatic = {goal(D::getHeadShotsNum, 2, 1, A::gold, 6, 3),
                                         goal(D::finsihNumMissions, 3, 0, A::money, 250)};
  MainGameRuner& hub = openHub();
  ASSERT_TRUE(hub.rotateEnable);
  press("MainCanvas/SafeScreenArea/DailyMissionsButton");
  ASSERT_NE(world().findByPath(kSmall), nullptr);
  EXPECT_FALSE(hub.rotateEnable);
  EXPECT_FALSE(hub.settingsButtonGroup->activeSelf());
  std::string rows = std::string(kSmall) + "/MissionBackground/DailyMissionRow(Clone)";
  // One row for each goal, and nothing else under the background. The lookup of child(1) below
  // relies on this.
  ASSERT_EQ(world().findByPath(std::string(kSmall) + "/MissionBackground")->transform().childCount(), 2);
  EXPECT_EQ(text(rows + "/MissionName"), "Shoot 3 headshots");
  EXPECT_EQ(text(rows + "/NumMission"), "1/2");
  EXPECT_FLOAT_EQ(fill(rows + "/barMission"), 0.5f);
  // The second row: the first has the same name, so it goes by place.
  plat::GameObject& second =
      world().findByPath(std::string(kSmall) + "/MissionBackground")->transform().child(1).object();
  EXPECT_EQ(widgets::findChildComponent<plat::Text>(second, "MissionName")->text(), "Complete missions");
  EXPECT_EQ(widgets::findChildComponent<plat::Text>(second, "NumMission")->text(), "0/3");
  EXPECT_FLOAT_EQ(widgets::findChildComponent<plat::Image>(second, "barMission")->fillAmount(), 0.f);
  ASSERT_TRUE(hub.backButton->activeSelf());

  press(std::string(kSmall) + "/Background");
  ASSERT_NE(world().findByPath(kFull), nullptr);
  // The small window is hidden and not destroyed, which lets the back control return to it.
  EXPECT_FALSE(world().findByPath(kSmall)->activeSelf());
  std::string full = std::string(kFull) + "/GroupMission/DailyMissionFullRow(Clone)";
  auto* window = world().findByPath(kFull)->getComponent<DailyMissionWindow>();
  EXPECT_EQ(text(full + "/Title"), "Shoot 3 headshots");
  EXPECT_EQ(text(full + "/NumMission"), "1/2");
  EXPECT_EQ(text(full + "/RewardNumber"), "x 6");
  EXPECT_FLOAT_EQ(fill(full + "/barMission"), 0.5f);
  // The row's picture is compared with the window's own gold sprite. The later check that the gold
  // and money sprites differ keeps this from passing with one picture for both.
  EXPECT_EQ(world().findByPath(full + "/RewardImg")->getComponent<plat::Image>()->sprite, window->iGold);
  plat::GameObject& secondFull =
      world().findByPath(std::string(kFull) + "/GroupMission")->transform().child(1).object();
  EXPECT_EQ(widgets::findChildComponent<plat::Text>(secondFull, "RewardNumber")->text(), "x 250");
  EXPECT_EQ(widgets::findChildComponent<plat::Image>(secondFull, "RewardImg")->sprite, window->iMoney);
  EXPECT_NE(window->iGold, window->iMoney);

  // The first press closes the full window and shows the small one again, so the back button has
  // to stay for the second press.
  press("MainCanvas/SafeScreenArea/MainPanel/BackButton");
  EXPECT_EQ(world().findByPath(kFull), nullptr);
  ASSERT_NE(world().findByPath(kSmall), nullptr);
  EXPECT_TRUE(world().findByPath(kSmall)->activeSelf()) << "back to the small window";
  EXPECT_TRUE(hub.backButton->activeSelf());

  press("MainCanvas/SafeScreenArea/MainPanel/BackButton");
  EXPECT_EQ(world().findByPath(kSmall), nullptr);
  EXPECT_FALSE(hub.backButton->activeSelf());
  EXPECT_TRUE(hub.settingsButtonGroup->activeSelf());
  EXPECT_TRUE(hub.SettingsButtonEnabled()) << "the settings control works again";
  // Turning of the hub is checked after a short run, as it need not be back in the very frame in
  // which the window closes.
  engine.runFor(0.2);
  EXPECT_TRUE(hub.rotateEnable);
}

TEST_F(DailyMissionsTest, TheCountdownCountsToTheHubsDayBoundaryAndTheNewDayGoesThroughTheHubsCheck) {
  signInGuest();
  lastSignIn(at(2026, 3, 10, 8));
  // Three days in a row so far, so passing midnight once must give 4.
  channel->uDat.daysPlayingInRow = 3;
  StaticValue::dailyMissionInfoStatic = {
      goal(dailyMissionType::finsihNumMissions, 3, 1, DailyMissionsCretor::Awards::money, 250)};
  MainGameRuner& hub = openHub();
  press("MainCanvas/SafeScreenArea/DailyMissionsButton");
  // Set before the full window opens, so its first text is known: from 21:52:51 to midnight are 2
  // hours, 7 minutes and 9 seconds.
  engine.wallClock().set(at(2026, 3, 10, 21, 52, 51));
  press(std::string(kSmall) + "/Background");
  std::string countdown = std::string(kFull) + "/TimeToNextMission";
  EXPECT_EQ(text(countdown), "Next daily mission in: 02:07:9") << "seconds are not padded";

  engine.wallClock().set(at(2026, 3, 10, 23, 59, 57));
  engine.runFor(1.05);
  // Compares the 23 characters of the label and "00:00:". The seconds are left out, since they
  // depend on the frame that last wrote the text.
  EXPECT_EQ(text(countdown).substr(0, 29), "Next daily mission in: 00:00:");
  std::string before = daily(hub).sMissionsInfoToSave();
  // Carries the clock from about 23:59:58 past midnight with the full window still open, so its
  // rows must be rebuilt in place.
  engine.runFor(4);
  EXPECT_NE(daily(hub).sMissionsInfoToSave(), before) << "a new set at the boundary";
  EXPECT_GE(hub.lastLogin, at(2026, 3, 11));
  EXPECT_EQ(hub.daysOfPlayingInRow, 4) << "through the hub's check: the daily bonus first";
  EXPECT_EQ(fileDaily(), daily(hub).sMissionsInfoToSave());
  const auto& first = daily(hub).missions.front();
  EXPECT_EQ(text(std::string(kFull) + "/GroupMission/DailyMissionFullRow(Clone)/Title"), first.shownTitle())
      << "the rows show the new set";
  // After the boundary the countdown starts over at just under 24 hours, so the hour part is 23.
  EXPECT_EQ(text(countdown).substr(0, 25), "Next daily mission in: 23");
  // Covers at least two more five-second checks, which must not take the same day for another new
  // one.
  engine.runFor(12);
  EXPECT_EQ(hub.daysOfPlayingInRow, 4) << "one new day, once";
}

TEST_F(DailyMissionsTest, TheSetAndTheLastSignInSurviveARestart) {
  signInGuest();
  // Signed in on an earlier day, so opening the hub writes a new sign-in time, and that time is
  // the one that has to survive.
  lastSignIn(at(2026, 3, 9, 8));
  MainGameRuner& hub = openHub();
  std::string set = daily(hub).sMissionsInfoToSave();
  ASSERT_FALSE(set.empty());
  plat::TimePoint login = hub.lastLogin;
  ASSERT_TRUE(settle());
  // Moves the clock within the same day. A restart that wrongly took a fresh sign-in time would
  // then differ from the kept one by two hours.
  engine.wallClock().advance(std::chrono::hours(2));
  MainGameRuner& again = restartHub();
  EXPECT_EQ(daily(again).sMissionsInfoToSave(), set);
  // Compared as text, the form in which the record carries the time.
  EXPECT_EQ(Formater::FormatTime(again.lastLogin), Formater::FormatTime(login));
}

TEST_F(DailyMissionsTest, UnreadableSavedGoalsAreLeftOutAndTheRestKept) {
  DailyMissions& d = world().createObject("Button").addComponent<DailyMissions>();
  d.SetMissions("");
  EXPECT_TRUE(d.missions.empty());
  // Only the first and fifth goals are kept. The others fail one by one: type 9 is not among the
  // seven, "x" is not a number, award 3 is beyond 0 to 2, and the last has three fields in place
  // of seven.
  d.SetMissions("1,0,2,1,300,150,0;9,0,1,0,5,0,0;2,1,x,0,5,3,0;0,3,1,0,5,0,0;5,2,1,1,400,0,1;1,0,2");
  ASSERT_EQ(d.missions.size(), 2u);
  EXPECT_EQ(d.missions[0].shownTitle(), "Get 150 points in mission");
  EXPECT_EQ(d.missions[1].sToSaveMission(), "5,2,1,1,400,0,1");
  // A head shot goal with parameter 0, which no generated one has. It is accepted with a new
  // random parameter, so the test can check only the range of 2 to 4.
  d.SetMissions("4,1,2,0,6,0,0");
  ASSERT_EQ(d.missions.size(), 3u) << "appended";
  EXPECT_GE(d.missions[2].missionInfo, 2) << "a missing parameter is drawn anew";
  EXPECT_LE(d.missions[2].missionInfo, 4);
}

}  // namespace
