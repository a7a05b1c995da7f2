// Station upgrades on the bench end to end: the player level they need, paying with money or
// gold, the countdown window, finishing with gold, cancelling with a refund, waiting it out, what
// the new level opens, and the station row on the server after every path.

#include "tests/game/workshop/bench_fixture.h"

using namespace bench_testing;

namespace {

class BenchUpgradeTest : public BenchTest {
 protected:
  // Picks the rifle station out of snapshot block 1 by its second column and returns that row
  // split into columns: 2 is the level, 3 the start of a running upgrade, 4 a flag. It reads what
  // the server holds at that moment, so the tests call settle() first. Without such a row the
  // result is empty, and the indexed checks need the row to be there.
  std::vector<std::string> rifleStationRow() {
    for (const std::string& row : snapshotBlock(serverRows(), 1))
      if (columns(row)[1] == "rifle") return columns(row);
    return {};
  }
  // Looked up anew on each call because the bench's screen is null while an upgrade window is
  // open.
  plat::GameObject* level(MechanichBenchSc& bench) { return child(bench.screen(), "Level"); }
};

}  // namespace

TEST_F(BenchUpgradeTest, UpgradesNeedPlayerLevelTwoAndEveryWayOfEndingThemReachesTheServer) {
  MainGameRuner& hub = open(5000, 400);
  MechanichBenchSc& first = openBench(true);
  EXPECT_FALSE(press(level(first), "Upgrade")) << "a level-1 player cannot upgrade";
  EXPECT_EQ(first.upgradeChoice(), nullptr);
  leaveStation();

  hub.playerLevel = 2;
  // The bench is opened again after the level is raised, so the test does not depend on an open
  // bench noticing the change.
  MechanichBenchSc& bench = openBench(true);
  EXPECT_EQ(text(level(bench), "MechanicLevel"), "Mechanic level: 1");
  EXPECT_EQ(text(level(bench), "PriceToUpgrade"), "1,500");
  ASSERT_TRUE(press(level(bench), "Upgrade"));
  ASSERT_NE(bench.upgradeChoice(), nullptr);
  // The main screen is gone while the choice is up; the two are never expected together here.
  EXPECT_EQ(bench.screen(), nullptr);
  EXPECT_EQ(text(bench.upgradeChoice(), "Title"), "Upgrading to level: 2");

  // With money, then finished at once with gold: a tenth of the money price.
  plat::TimePoint paidAt = wholeSeconds(now());
  ASSERT_TRUE(press(bench.upgradeChoice(), "UpgradeWithMoney"));
  EXPECT_EQ(hub.money, 3500);
  ASSERT_NE(bench.upgradeCountdown(), nullptr);
  plat::TimePoint started = hub.mechanicTimeUpgradeStart;
  // The start may be cut to a whole second, so the lower bound is the whole second before the
  // press; an uncut time could lie a fraction after a correct start.
  EXPECT_GE(started, paidAt);
  EXPECT_LE(started, now());
  ASSERT_TRUE(settle());
  auto row = rifleStationRow();
  // While the upgrade runs the row keeps the old level and carries the start. The flag in column 4
  // then tells how it was paid, 0 for money here.
  EXPECT_EQ(row[2], "1");
  EXPECT_EQ(row[3], Formater::FormatTime(started));
  EXPECT_EQ(row[4], "0");
  clockAdvance(10);
  // A tenth of 1,500 is 150, and the ten seconds already waited do not lower it. The player's 400
  // gold becomes 250.
  EXPECT_EQ(text(bench.upgradeCountdown(), "GoldCoinsSkip"), "150");
  ASSERT_TRUE(press(bench.upgradeCountdown(), "SkipTime"));
  ASSERT_TRUE(answer(bench, "Yes"));
  EXPECT_EQ(hub.gold, 250);
  EXPECT_EQ(hub.MechanicLevel(), 2);
  EXPECT_EQ(bench.level, 2);
  EXPECT_NE(bench.screen(), nullptr);
  ASSERT_TRUE(settle());
  row = rifleStationRow();
  EXPECT_EQ(row[2], "2");
  EXPECT_EQ(row[3], Formater::FormatTime(kMinDateTime));
  EXPECT_EQ(row[4], "0") << "skipped with gold";

  // With gold, then cancelled: the full gold price comes back.
  engine.runFor(0.6);
  ASSERT_TRUE(press(level(bench), "Upgrade"));
  ASSERT_TRUE(press(bench.upgradeChoice(), "UpgradeWithGold"));
  // The step to level 3 costs 30 gold: 250 - 30 = 220. The cancel below must bring back exactly
  // those 30.
  EXPECT_EQ(hub.gold, 220);
  ASSERT_TRUE(settle());
  EXPECT_EQ(rifleStationRow()[4], "1") << "paid with gold";
  // One second short of the 900 s this upgrade takes, so a refund that shrank with the time waited
  // would show up as less than 250 gold.
  clockAdvance(899);
  ASSERT_TRUE(press(bench.upgradeCountdown(), "Cancle"));
  ASSERT_TRUE(answer(bench, "Yes"));
  EXPECT_EQ(hub.gold, 250);
  EXPECT_EQ(hub.MechanicLevel(), 2);
  EXPECT_EQ(hub.mechanicTimeUpgradeStart, kMinDateTime);
  ASSERT_TRUE(settle());
  row = rifleStationRow();
  EXPECT_EQ(row[2], "2");
  EXPECT_EQ(row[3], Formater::FormatTime(kMinDateTime));

  // With money, waited out while the bench is open.
  engine.runFor(0.6);
  ASSERT_TRUE(press(level(bench), "Upgrade"));
  ASSERT_TRUE(press(bench.upgradeChoice(), "UpgradeWithMoney"));
  // The first upgrade left 3,500, and this one costs 3,000.
  EXPECT_EQ(hub.money, 500);
  ASSERT_TRUE(settle());
  plat::TimePoint upgradeStart = hub.mechanicTimeUpgradeStart;
  // Both clock positions are measured from the hub's own start, not from the press. At 900 s the
  // level is still 2; 901.5 s and one more frame bring level 3.
  clockTo(upgradeStart + std::chrono::seconds(900));
  EXPECT_EQ(hub.MechanicLevel(), 2) << "not before its time";
  clockTo(upgradeStart + std::chrono::milliseconds(901500));
  engine.step();
  EXPECT_EQ(hub.MechanicLevel(), 3);
  ASSERT_NE(bench.screen(), nullptr);
  EXPECT_EQ(bench.MaxBuildQueueSize, 2) << "level 3 opens the second slot";
  bool offersLevelFour = false;
  // One item that needs level 4 is enough: a bench at level 3 also lists what the next level will
  // open.
  for (auto& i : bench.notBuyedItems) offersLevelFour |= i->info.prchedMechanicLevel == 4;
  EXPECT_TRUE(offersLevelFour) << "and the next level's items, locked";
  ASSERT_TRUE(settle());
  row = rifleStationRow();
  EXPECT_EQ(row[2], "3");
  // The flag has another meaning once the upgrade is over. This one was paid with money, which
  // reads 0 while running, yet ends as 1 because it was waited out; the one skipped with gold
  // ended as 0.
  EXPECT_EQ(row[4], "1") << "waited out";
}

TEST_F(BenchUpgradeTest, RefusedUpgradesAndSkipsChangeNothing) {
  MainGameRuner& hub = open(1000, 150);
  hub.playerLevel = 2;
  MechanichBenchSc& bench = openBench(true);
  ASSERT_TRUE(press(level(bench), "Upgrade"));
  // The press itself succeeds; the refusal shows in the label and the untouched money. The choice
  // stays open, so gold can be tried from the same window.
  ASSERT_TRUE(press(bench.upgradeChoice(), "UpgradeWithMoney"));
  EXPECT_EQ(text(bench.upgradeChoice(), "infoLabel"), "Not enough money!");
  EXPECT_EQ(hub.money, 1000);
  EXPECT_EQ(hub.mechanicTimeUpgradeStart, kMinDateTime);
  ASSERT_TRUE(press(bench.upgradeChoice(), "UpgradeWithGold"));
  // The step to level 2 costs 15 gold: 150 - 15 = 135.
  EXPECT_EQ(hub.gold, 135);
  // Exactly the skip price in gold is not enough: the gold must exceed it.
  hub.gold = 150;
  ASSERT_TRUE(press(bench.upgradeCountdown(), "SkipTime"));
  // The gold is compared before the question is asked, so a refused skip opens no dialog. With 151
  // against a price of 150 the dialog appears.
  EXPECT_EQ(bench.openDialog(), nullptr);
  EXPECT_TRUE(shown(bench.upgradeCountdown(), "ErrorMessage"));
  EXPECT_EQ(hub.MechanicLevel(), 1);
  engine.runFor(1);
  EXPECT_FALSE(shown(bench.upgradeCountdown(), "ErrorMessage"));
  hub.gold = 151;
  ASSERT_TRUE(press(bench.upgradeCountdown(), "SkipTime"));
  EXPECT_NE(bench.openDialog(), nullptr);
}

TEST_F(BenchUpgradeTest, AnUpgradeRunningOutWhileItsBenchIsOpenIsCompletedOnceByTheBench) {
  // Set on the player's record before the game opens, so the hub starts with an upgrade already
  // 290 s old. The 12 s run below takes it to about 302 s, past its end, with the bench open
  // throughout.
  channel->partsStation.startUpgrading = wholeSeconds(now()) - std::chrono::seconds(290);
  MainGameRuner& hub = open(0, 0, 1, 1);
  MechanichBenchSc& bench = openBench(false);
  ASSERT_NE(bench.upgradeCountdown(), nullptr) << "a running upgrade shows its countdown";
  EXPECT_EQ(bench.screen(), nullptr);
  engine.runFor(12);
  EXPECT_EQ(hub.PartsLevel(), 2);
  EXPECT_EQ(bench.upgradeCountdown(), nullptr);
  EXPECT_NE(bench.screen(), nullptr);
  leaveStation();
  // A frame with the bench closed gives the hub's own pass a chance to act; completing the same
  // upgrade twice would show as level 3.
  engine.step();
  EXPECT_EQ(hub.PartsLevel(), 2) << "the hub does not complete it again";
  ASSERT_TRUE(settle());
  for (const std::string& row : snapshotBlock(serverRows(), 1))
    if (columns(row)[1] == "parts") {
      EXPECT_EQ(columns(row)[2], "2");
      EXPECT_EQ(columns(row)[4], "1");
    }
}

TEST_F(BenchUpgradeTest, OpeningTheBenchLongAfterTheUpgradeRanOutShowsTheNewLevelAtOnceAndSendsIt) {
  // 5,000 s is far beyond the 900 s from level 2 to 3. The bench must settle the upgrade while
  // opening, without showing a countdown first.
  channel->mechanicStation.startUpgrading = wholeSeconds(now()) - std::chrono::seconds(5000);
  MainGameRuner& hub = open(0, 0, 2, 1);
  // The hub's frame pass completes it first when the player is elsewhere; here the player taps the
  // station on the first frame.
  MechanichBenchSc& bench = openBench(true);
  EXPECT_EQ(bench.upgradeCountdown(), nullptr);
  EXPECT_NE(bench.screen(), nullptr);
  EXPECT_EQ(hub.MechanicLevel(), 3);
  EXPECT_EQ(bench.level, 3);
  ASSERT_TRUE(settle());
  for (const std::string& row : snapshotBlock(serverRows(), 1)) {
    if (columns(row)[1] == "rifle") {
      EXPECT_EQ(columns(row)[2], "3");
    }
  }
}
