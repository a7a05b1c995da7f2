// Station upgrades and finished builds on the wall clock: the cover while an upgrade runs, the
// level rising on the first frame after its time (or once the player leaves the station), the slot
// machine build turning the crates into the machine, item builds completed when their station is
// opened, and the level items of each station.

#include <filesystem>

#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/save_and_load_data.h"
#include "tests/game/hub/hub_fixture.h"

using namespace hub_testing;

namespace {

// Block 1 of the snapshot holds the stations, a row for each, with the parts station before the
// rifle station.
std::vector<std::string> stationRows(const std::string& snapshot) { return snapshotBlock(snapshot, 1); }

// Signs in before each test but leaves the hub closed, so a test can still set the stations and
// start times that the hub reads when it opens.
class HubStationsTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    signInGuest();
  }
  // Within these tests this hides the date helper of the same name from hub_testing; a date needs
  // the qualified name here.
  plat::GameObject* at(std::string_view path) { return world().findByPath(path); }
  // The object is used without a null check, so the station and the numbered item must exist in
  // the scene.
  bool levelItemShown(std::string_view station, int n) {
    return at(std::string(station) + "/LevelItems/" + std::to_string(n))->activeSelf();
  }
  // Null means that no cover stands on the station; the cover is a clone that is created and
  // destroyed, not one switched on and off.
  plat::GameObject* coverOn(std::string_view station) {
    return at(std::string(station) + "/UpgradingCover(Clone)");
  }
};

}  // namespace

// Checks both sides of the finishing moment, then that level, cover, items, start time and next
// duration all change together and reach the server.
TEST_F(HubStationsTest, AnUpgradeShowsItsCoverWhileItRunsAndRaisesTheLevelOnTheFirstFrameAfterItsTime) {
  // The parts station's upgrade from level 1 takes 300 s; 10 s are left.
  plat::TimePoint now = engine.wallClock().utcNow();
  channel->partsStation.startUpgrading = now - std::chrono::seconds(290);
  MainGameRuner& hub = openHub();
  ASSERT_EQ(hub.partsUpgradeTime, 300);
  EXPECT_NE(coverOn("BenchParts"), nullptr);
  EXPECT_EQ(coverOn("BenchWeaponCreft"), nullptr);
  EXPECT_FALSE(levelItemShown("BenchParts", 2));
  // Stops just short of the 10 s that are left; the 0.2 s below then crosses the mark. A coarser
  // step could not show that the level waits for the full time.
  engine.runFor(9.9);
  EXPECT_EQ(hub.PartsLevel(), 1);
  EXPECT_NE(coverOn("BenchParts"), nullptr);
  engine.runFor(0.2);
  engine.step();
  EXPECT_EQ(hub.PartsLevel(), 2);
  EXPECT_EQ(coverOn("BenchParts"), nullptr);
  EXPECT_TRUE(levelItemShown("BenchParts", 2));
  EXPECT_FALSE(levelItemShown("BenchParts", 3));
  // The start is set back to the "not running" value; left as it was, the upgrade would look
  // finished again.
  EXPECT_EQ(hub.partsTimeUpgradeStart, kMinDateTime);
  EXPECT_EQ(hub.partsUpgradeTime, 900) << "the next row of the table";
  ASSERT_TRUE(settle());
  std::vector<std::string> rows = stationRows(serverRows());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("|parts|2|"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("|rifle|1|"), std::string::npos) << rows[1];
}

// Time running out and the level rising are separate events: the cover goes at once, the level
// only when the camera has left the station.
TEST_F(HubStationsTest, WhileThePlayerLooksAtTheStationTheLevelWaitsUntilTheyLeave) {
  plat::TimePoint now = engine.wallClock().utcNow();
  channel->partsStation.startUpgrading = now - std::chrono::seconds(290);
  MainGameRuner& hub = openHub();
  CameraControlMain* cam = CameraControlMain::self();
  // The hub's own wait: without the bench screen, which counts an open station's upgrade down
  // and completes it itself.
  cam->partsBenchSc = nullptr;
  ASSERT_TRUE(cam->handleHit("BenchParts"));
  // One second more than the 10 s left, so only the open station can still be holding the level
  // back.
  engine.runFor(11);
  EXPECT_EQ(coverOn("BenchParts"), nullptr) << "the cover goes when the time is up";
  EXPECT_EQ(hub.PartsLevel(), 1);
  cam->goBackOnCamera();
  engine.step();
  EXPECT_EQ(hub.PartsLevel(), 2);
  EXPECT_TRUE(levelItemShown("BenchParts", 2));
}

// PartsLevel and MechanicLevel set the level when given a number and read it when given none.
// Setting can only raise it.
TEST_F(HubStationsTest, ALowerLevelIsIgnored) {
  channel->mechanicStation.level = 3;
  MainGameRuner& hub = openHub();
  hub.PartsLevel(4);
  hub.PartsLevel(2);
  EXPECT_EQ(hub.PartsLevel(), 4);
  hub.MechanicLevel(1);
  EXPECT_EQ(hub.MechanicLevel(), 3);
  // The refused level 1 must not touch the upgrade time either: it stays at the value for level 3.
  EXPECT_EQ(hub.mechanicUpgradeTime, 3600);
}

TEST_F(HubStationsTest, EachStationShowsTheItemsUpToItsLevel) {
  channel->mechanicStation.level = 3;
  channel->partsStation.level = 5;
  openHub();
  // The two benches have different levels, so a mix-up between them shows: items 4 and 5 must be
  // hidden on one and visible on the other.
  for (int n = 2; n <= 6; ++n) {
    EXPECT_EQ(levelItemShown("BenchWeaponCreft", n), n <= 3) << n;
    EXPECT_EQ(levelItemShown("BenchParts", n), n <= 5) << n;
  }
}

TEST_F(HubStationsTest,
       ASlotMachineBuildStartedTwentySixHoursAgoTurnsTheCratesIntoTheMachineSavedLocallyAndOnTheServer) {
  plat::TimePoint now = engine.wallClock().utcNow();
  // 26 hours is the whole build time of 93600 s; the extra second puts the end safely before the
  // hub opens.
  channel->uDat.startBuildPlayingMachine =
      Formater::FormatTime(now - std::chrono::hours(26) - std::chrono::seconds(1));
  std::filesystem::path local = engine.dataFolder().path() / SaveAndLoadData::kFileName;
  // Makes sure that the file found later was written by this hub start and is not a leftover.
  ASSERT_FALSE(std::filesystem::exists(local));
  MainGameRuner& hub = openHub();
  EXPECT_TRUE(hub.buyedPlayingMachine);
  EXPECT_EQ(at("PlayingMachine/SlotMachinePlace/Boxes"), nullptr);
  plat::GameObject* machine = at("PlayingMachine/SlotMachinePlace/SlotMachine(Clone)");
  ASSERT_NE(machine, nullptr);
  EXPECT_FALSE(at("PlayingMachine/SlotMachinePlace/SlotMachine(Clone)/WindowCam")->activeSelf());
  EXPECT_EQ(hub.buildingPlayMachineTimeUpgradeStart, kMinDateTime);
  EXPECT_TRUE(std::filesystem::exists(local));
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kSlotBought), "1");
  EXPECT_TRUE(channel->uDat.buyedPlayingMachine);
}

// Five seconds of the 26 hours are left, so the same hub is seen first with crates and cover, then
// with the machine in their place.
TEST_F(HubStationsTest, ASlotMachineStillBuildingStandsUnderItsCoverUntilItsTime) {
  plat::TimePoint now = engine.wallClock().utcNow();
  channel->uDat.startBuildPlayingMachine =
      Formater::FormatTime(now - std::chrono::hours(26) + std::chrono::seconds(5));
  MainGameRuner& hub = openHub();
  EXPECT_FALSE(hub.buyedPlayingMachine);
  EXPECT_NE(at("PlayingMachine/SlotMachinePlace/UpgradingCover(Clone)"), nullptr);
  EXPECT_NE(at("PlayingMachine/SlotMachinePlace/Boxes"), nullptr);
  engine.runFor(6);
  EXPECT_TRUE(hub.buyedPlayingMachine);
  EXPECT_EQ(at("PlayingMachine/SlotMachinePlace/UpgradingCover(Clone)"), nullptr);
  EXPECT_NE(at("PlayingMachine/SlotMachinePlace/SlotMachine(Clone)"), nullptr);
}

// A finished build stays open until its station is visited. The visit must then update the item,
// the player's record, both queues and the server, and leave the rifle's build alone.
TEST_F(HubStationsTest, AnItemBuildIsCompletedWhenItsStationIsOpenedAfterItsTime) {
  // A bolt scope (600 s) queued on the server 700 s ago, and a rifle still building.
  plat::TimePoint now = engine.wallClock().utcNow();
  itemInfo scopeInfo;
  // The hub is not open yet, so the item's data is taken from the content templates; the 600 s
  // checked below is what makes 700 s a finished build.
  for (auto* c : content->loadAllTemplatesWith<itemInfoComponent>("Scope/"))
    if (c->object().name() == "ScopeBolt") scopeInfo = c->info;
  ASSERT_EQ(scopeInfo.timeToBuildInSec, 600);
  scopeInfo.setTimeStartBuild(now - std::chrono::seconds(700));
  // False enters the part as not yet built, which is the 0 in the server row below; opening the
  // station must turn it into 1.
  channel->uDat.AddPart(WorkshopItemNames{"ScopeBolt", PartsItem::partsType::scope}, false);
  channel->partsStation.AddPartToQueue(scopeInfo, "ScopeBolt", false, 0);
  channel->SaveData(TransportData::dataTrasport::AddPartsQueue);
  ASSERT_TRUE(settle());
  // The queue entry has its id only after the server has answered, hence the settle before this
  // check.
  ASSERT_FALSE(channel->partsStation.partsQueue.back().QueueId.empty());
  std::vector<std::string> before = snapshotBlock(serverRows(), 3);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_NE(before[0].find("|ScopeBolt|1|0|"), std::string::npos) << before[0];
  ASSERT_EQ(snapshotBlock(serverRows(), 4).size(), 1u);

  MechanicQueue rifle;
  rifle.name = "M24";
  rifle.startBuild = now - std::chrono::seconds(60);
  // Added after the save, and only on the client. With 60 s gone it is still running when the
  // parts station opens.
  channel->mechanicStation.MechanicQueue.push_back(rifle);
  MainGameRuner& hub = openHub();
  itemInfoComponent* scopeItem = nullptr;
  for (auto& s : hub.loadScope)
    if (s->object().name() == "ScopeBolt") scopeItem = s.get();
  ASSERT_NE(scopeItem, nullptr);
  EXPECT_EQ(hub.buildPartsQueuq, (std::vector<std::string>{"ScopeBolt"}));
  EXPECT_EQ(hub.buildMechanciQueuq, (std::vector<std::string>{"M24"}));
  // The scope's time was up before the hub opened, so a second of frames shows that time alone
  // does not complete it.
  engine.runFor(1);
  EXPECT_FALSE(scopeItem->info.bought) << "finished only when a station opens";

  ASSERT_TRUE(CameraControlMain::self()->handleHit("BenchParts"));
  EXPECT_TRUE(scopeItem->info.bought);
  EXPECT_TRUE(scopeItem->info.startBuildT.empty());
  PartsItem* owned = channel->uDat.FindRowOfParts("ScopeBolt");
  ASSERT_NE(owned, nullptr);
  EXPECT_TRUE(owned->building);
  EXPECT_EQ(channel->partsStation.FindRowInQueue("ScopeBolt"), nullptr);
  EXPECT_EQ(hub.buildPartsQueuq, std::vector<std::string>{});
  EXPECT_EQ(hub.buildMechanciQueuq, (std::vector<std::string>{"M24"})) << "the rifle is still building";
  // No rifle row was put into the record, and opening the parts station must not create one.
  EXPECT_EQ(channel->uDat.FindRowOfGunGetClass("M24"), nullptr);
  ASSERT_TRUE(settle());
  std::vector<std::string> after = snapshotBlock(serverRows(), 3);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0].find("|ScopeBolt|1|1|"), std::string::npos) << "built on the server: " << after[0];
  // The part's row and its queue row are separate blocks, so the server must have both marked the
  // part as built and removed the queue entry.
  EXPECT_TRUE(snapshotBlock(serverRows(), 4).empty()) << "and its queue row gone";
}
