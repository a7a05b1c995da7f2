// The hub's local reminders: every hub start cancels them and schedules the three daily ones and
// one per running item build, station upgrade and slot machine build, counted from the stored
// starts; the reminder switch stops all of them; the workshop reschedules through HubLinks.

#include "game/hub/notification.h"
#include "game/profile/data.h"
#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/save_and_load_data.h"
#include "tests/game/hub/hub_fixture.h"

using namespace hub_testing;

namespace {

struct Expected {
  std::int64_t inSeconds;
  std::string title, text;
};

class HubRemindersTest : public HubTest {
 protected:
  // What is scheduled, as seconds from `now`, title and text, in scheduling order.
  std::vector<Expected> scheduled(plat::TimePoint now) {
    std::vector<Expected> out;
    for (const auto& n : engine.notifications().scheduled()) {
      EXPECT_EQ(n.channel, "default_channel");
      out.push_back(
          {std::chrono::duration_cast<std::chrono::seconds>(n.fireAt - now).count(), n.title, n.text});
    }
    return out;
  }
  // Reminders counted from the hub's now may come later by the frames the hub took to start
  // (frames the test steps while the server answers): up to the time gone since `from`.
  void expectSame(const std::vector<Expected>& got, const std::vector<Expected>& want, plat::TimePoint from) {
    const std::int64_t slack = std::chrono::ceil<std::chrono::seconds>(now() - from).count();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_GE(got[i].inSeconds, want[i].inSeconds) << i;
      EXPECT_LE(got[i].inSeconds, want[i].inSeconds + slack) << i;
      EXPECT_EQ(got[i].title, want[i].title) << i;
      EXPECT_EQ(got[i].text, want[i].text) << i;
    }
  }
  plat::TimePoint now() { return engine.wallClock().utcNow(); }
};

const std::string kDailyTitle = "Hey sniper! \xF0\x9F\x98\x8E";
const std::string kDailyText = "Collect your Reward NOW! Don't miss out.";
const std::vector<Expected> kDaily = {
    {50400, kDailyTitle, kDailyText}, {86400, kDailyTitle, kDailyText}, {172800, kDailyTitle, kDailyText}};

TEST_F(HubRemindersTest, WithRemindersOnAHubStartSchedulesTheDailyOnesAndEachRunningBuildFromItsStart) {
  signInGuest();
  plat::TimePoint t = now();
  // A rifle build started 100 s ago, a scope build started 50 s ago and a queued one not started;
  // a parts upgrade started 100 s ago, the slot machine an hour ago.
  MechanicQueue rifle;
  rifle.name = "M24";
  rifle.startBuild = t - std::chrono::seconds(100);
  channel->mechanicStation.MechanicQueue = {rifle};
  PartsQueue scope, waiting;
  scope.sitemName = "ScopeHunter";
  scope.ItemType = "1";
  scope.startBuild = t - std::chrono::seconds(50);
  waiting = scope;
  waiting.sitemName = "ScopeLong";
  waiting.startBuild = kMinDateTime;
  channel->partsStation.partsQueue = {scope, waiting};
  channel->partsStation.startUpgrading = t - std::chrono::seconds(100);
  channel->uDat.startBuildPlayingMachine = Formater::FormatTime(t - std::chrono::hours(1));
  MainGameRuner& hub = openHub(true, [](MainGameRuner& h) { h.buildTimeInSecSlotMachine = 93600; });
  const itemInfo& m24 = hub.findSelectedGun("M24")->info;
  const itemInfo* hunter = nullptr;
  for (auto& s : hub.loadScope)
    if (s->object().name() == "ScopeHunter") hunter = &s->info;
  ASSERT_NE(hunter, nullptr);
  ASSERT_GT(hub.partsUpgradeTime, 100);  // the station's upgrade table: longer than the 100 s gone

  std::vector<Expected> want = kDaily;
  want.push_back(
      {m24.timeToBuildInSec - 100, "Item build finished!", "Item " + m24.name + " build finished!"});
  want.push_back(
      {hunter->timeToBuildInSec - 50, "Item build finished!", "Item " + hunter->name + " build finished!"});
  want.push_back({hub.partsUpgradeTime - 100, "Upgrade finished!", "Parts upgrade finished!"});
  want.push_back({93600 - 3600, "Slot machine build finished!", "Now you can get awards."});
  expectSame(scheduled(t), want, t);
  const auto& channels = engine.notifications().channels();
  ASSERT_EQ(channels.count("default_channel"), 1u);
  EXPECT_EQ(channels.at("default_channel").name, "Default Channel");
  EXPECT_EQ(channels.at("default_channel").description, "For Generic notifications");
}

TEST_F(HubRemindersTest, ARunningRifleStationUpgradeIsCountedFromItsStart) {
  signInGuest();
  plat::TimePoint t = now();
  channel->mechanicStation.startUpgrading = t - std::chrono::seconds(100);
  MainGameRuner& hub = openHub();
  ASSERT_GT(hub.mechanicUpgradeTime, 100);  // the station's upgrade table: longer than the 100 s gone
  std::vector<Expected> want = kDaily;
  want.push_back({hub.mechanicUpgradeTime - 100, "Upgrade finished!", "Mechanic upgrade finished!"});
  expectSame(scheduled(t), want, t);
}

TEST_F(HubRemindersTest, TheReminderSwitchStopsEveryReminderTheDailyOnesToo) {
  signInGuest();
  Data file;
  file.notifications = true;  // reminders off
  SaveAndLoadData::SaveDataSame(engine.dataFolder(), file);
  channel->partsStation.startUpgrading = now() - std::chrono::seconds(100);
  engine.notifications().schedule("default_channel", "left", "from before", now());
  MainGameRuner& hub = openHub();
  ASSERT_TRUE(hub.gameSettings.notifications);
  EXPECT_TRUE(engine.notifications().scheduled().empty());
  EXPECT_GE(engine.notifications().cancels(), 1) << "what was scheduled before is cancelled";
}

TEST_F(HubRemindersTest, EveryRescheduleCancelsFirstSoTwoHubStartsLeaveOneSet) {
  signInGuest();
  openHub();
  world().unloadScene("MainGarage");
  engine.steps(5);
  plat::TimePoint second = now();
  openHub();
  expectSame(scheduled(second), kDaily, second);

  // The workshop's seam: after a cancel or a skip it asks the hub to schedule anew.
  HubLinks* links = HubLinks::current();
  ASSERT_NE(links, nullptr);
  int cancels = engine.notifications().cancels();
  plat::TimePoint asked = now();
  links->RescheduleNotifications();
  EXPECT_EQ(engine.notifications().cancels(), cancels + 1);
  expectSame(scheduled(asked), kDaily, asked);
}

TEST_F(HubRemindersTest, TheBenchsReminderIsDueAfterTheBuildTime) {
  signInGuest();
  openHub();
  plat::TimePoint t = now();
  std::size_t before = Notification::liIDs.size();
  Notification::sendNotification(1800, "Item build finished!", "Item M24 build finished!");
  auto all = engine.notifications().scheduled();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back().fireAt - t, std::chrono::seconds(1800));
  ASSERT_EQ(Notification::liIDs.size(), before + 1);
  EXPECT_EQ(Notification::liIDs.back().id, all.back().id);
  EXPECT_EQ(Notification::liIDs.back().notification, all.back());
}

}  // namespace
