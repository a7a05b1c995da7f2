// The benches' reminders through the hub: a build or an upgrade that starts schedules its
// reminder for when it will be done, a cancel or a skip leaves none for it (everything is
// scheduled anew from what still runs), and with reminders switched off nothing is scheduled.

#include "game/profile/data.h"
#include "game/profile/save_and_load_data.h"
#include "tests/game/workshop/bench_fixture.h"

using namespace bench_testing;
using Kind = itemInfo::partsType;

namespace {

const std::string kDailyTitle = "Hey sniper! \xF0\x9F\x98\x8E";

// A reminder: when it is due, its title and its text.
struct Reminder {
  plat::TimePoint due;
  std::string title, text;
};

class BenchRemindersTest : public BenchTest {
 protected:
  // What is scheduled now besides the three daily invitations is `want`, in scheduling order. A
  // reminder is counted in whole seconds from its start, so it may come up to a second late.
  void expectReminders(const std::vector<Reminder>& want, std::string_view when) {
    std::vector<plat::ScheduledNotification> got;
    for (const auto& n : engine.notifications().scheduled())
      if (n.title != kDailyTitle) got.push_back(n);
    ASSERT_EQ(got.size(), want.size()) << when;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].title, want[i].title) << when;
      EXPECT_EQ(got[i].text, want[i].text) << when;
      EXPECT_GE(got[i].fireAt, want[i].due - std::chrono::milliseconds(500)) << when << " " << want[i].text;
      EXPECT_LE(got[i].fireAt, want[i].due + std::chrono::seconds(1)) << when << " " << want[i].text;
    }
  }
  // The player switched reminders off on an earlier visit (kept in the local file).
  void remindersOff() {
    Data file;
    file.notifications = true;
    SaveAndLoadData::SaveDataSame(engine.dataFolder(), file);
  }
  // An item's reminder, due when its build (from its start) is done.
  Reminder buildReminder(MainGameRuner& hub, std::string_view name) {
    const itemInfo& info = item(hub, Kind::none, name)->info;
    return {info.startBuild + std::chrono::seconds(info.timeToBuildInSec), "Item build finished!",
            "Item " + info.name + " build finished!"};
  }
  // The Bolt Rifle started with money, then cancelled or skipped from its build window.
  void buildThenEnd(MainGameRuner& hub, MechanichBenchSc& bench, std::string_view end, bool reminded) {
    plat::GameObject* screen = bench.screen();
    ASSERT_TRUE(press(screen, "SetButton"));
    std::vector<Reminder> none;
    expectReminders(reminded ? std::vector<Reminder>{buildReminder(hub, "BoltRifle")} : none, "building");
    clockAdvance(100);
    ASSERT_TRUE(press(screen, "Queue1"));
    ASSERT_TRUE(press(child(screen, "BuildWindow"), end)) << end;
    ASSERT_TRUE(answer(bench, "Yes")) << end;
    expectReminders(none, "after " + std::string(end));
  }
  // The rifle station's upgrade to level 2 started with money, then cancelled or skipped.
  void upgradeThenEnd(MainGameRuner& hub, MechanichBenchSc& bench, std::string_view end, bool reminded) {
    ASSERT_TRUE(press(child(bench.screen(), "Level"), "Upgrade"));
    ASSERT_TRUE(press(bench.upgradeChoice(), "UpgradeWithMoney"));
    std::vector<Reminder> none;
    plat::TimePoint due =
        hub.mechanicTimeUpgradeStart + std::chrono::seconds(hub.upgradeRow(true, 1).TimeInSec);
    expectReminders(
        reminded ? std::vector<Reminder>{{due, "Upgrade finished!", "Mechanic upgrade finished!"}} : none,
        "upgrading");
    clockAdvance(10);
    ASSERT_TRUE(press(bench.upgradeCountdown(), end)) << end;
    ASSERT_TRUE(answer(bench, "Yes")) << end;
    expectReminders(none, "after " + std::string(end));
  }
};

}  // namespace

TEST_F(BenchRemindersTest, ABuildIsRemindedWhenStartedAndNoLongerAfterACancelOrASkip) {
  MainGameRuner& hub = open(10000, 500);
  MechanichBenchSc& bench = openBench(true);
  expectReminders({}, "opened");
  buildThenEnd(hub, bench, "Cancle", true);
  EXPECT_EQ(hub.money, 10000) << "refunded";
  engine.runFor(0.6);
  buildThenEnd(hub, bench, "SkipTime", true);
  EXPECT_TRUE(item(hub, Kind::none, "BoltRifle")->info.bought) << "skipped";
}

TEST_F(BenchRemindersTest, TheBuildMovingUpAfterACancelIsRemindedFromItsNewStart) {
  MainGameRuner& hub = open(10000, 500, 3);
  MechanichBenchSc& bench = openBench(true);
  plat::GameObject* screen = bench.screen();
  ASSERT_TRUE(press(screen, "SetButton"));  // BoltRifle
  engine.runFor(0.6);
  ASSERT_TRUE(press(child(screen, "Content"), "1"));
  ASSERT_TRUE(press(screen, "SetButton"));  // M4Marksman, planned after it
  expectReminders({buildReminder(hub, "BoltRifle"), buildReminder(hub, "M4Marksman")}, "two queued");

  clockAdvance(100);
  ASSERT_TRUE(press(screen, "Queue1"));
  ASSERT_TRUE(press(child(screen, "BuildWindow"), "Cancle"));
  ASSERT_TRUE(answer(bench, "Yes"));
  ASSERT_EQ(hub.buildMechanciQueuq, std::vector<std::string>{"M4Marksman"});
  ASSERT_LE(item(hub, Kind::none, "M4Marksman")->info.startBuild, now()) << "started at the cancel";
  expectReminders({buildReminder(hub, "M4Marksman")}, "the first cancelled");
}

TEST_F(BenchRemindersTest, AnUpgradeIsRemindedWhenStartedAndNoLongerAfterACancelOrASkip) {
  MainGameRuner& hub = open(10000, 500);
  hub.playerLevel = 2;
  MechanichBenchSc& bench = openBench(true);
  upgradeThenEnd(hub, bench, "Cancle", true);
  EXPECT_EQ(hub.MechanicLevel(), 1);
  engine.runFor(0.6);
  upgradeThenEnd(hub, bench, "SkipTime", true);
  EXPECT_EQ(hub.MechanicLevel(), 2);
}

TEST_F(BenchRemindersTest, WithRemindersOffNothingIsScheduled) {
  remindersOff();
  MainGameRuner& hub = open(10000, 500);
  ASSERT_TRUE(hub.gameSettings.notifications);
  hub.playerLevel = 2;
  MechanichBenchSc& bench = openBench(true);
  for (const char* end : {"Cancle", "SkipTime"}) {
    buildThenEnd(hub, bench, end, false);
    engine.runFor(0.6);
  }
  for (const char* end : {"Cancle", "SkipTime"}) {
    upgradeThenEnd(hub, bench, end, false);
    engine.runFor(0.6);
  }
  EXPECT_TRUE(engine.notifications().scheduled().empty()) << "not even the daily ones";
}
