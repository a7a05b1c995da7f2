// The rifle and parts benches end to end against the real server: building with money and gold
// into the slots the station's level opens, the countdown on the wall clock, the refusals, the
// build window, cancelling with a refund, skipping with gold, the queue moving up, and what the
// server and a restarted game then hold; the tutorial stepping back with the bench.

#include "game/profile/time_format.h"
#include "game/tutorial/guide.h"
#include "tests/game/workshop/bench_fixture.h"

using namespace bench_testing;
using Kind = itemInfo::partsType;

namespace {

// The cards under "Content" are named by their position in the offered list, counted from 0.
std::string card(int i) { return std::to_string(i); }

}  // namespace

TEST_F(BenchTest, ARifleBuiltWithMoneyCountsDownIsSkippedWithGoldAndIsOwnedAfterARestart) {
  MainGameRuner& hub = open(1000, 100);
  MechanichBenchSc& bench = openBench(true);
  plat::GameObject* screen = bench.screen();
  ASSERT_NE(screen, nullptr);
  // Level 1 offers the level-1 rifle and, locked, the level-2 one.
  ASSERT_EQ(bench.notBuyedItems.size(), 2u);
  EXPECT_EQ(bench.notBuyedItems[0]->object().name(), "BoltRifle");
  EXPECT_EQ(bench.notBuyedItems[1]->object().name(), "M4Marksman");
  plat::GameObject* lockedCard = child(child(screen, "Content"), card(1));
  EXPECT_TRUE(shown(lockedCard, "LockBackground"));
  EXPECT_EQ(text(lockedCard, "Level"), "LVL 2");
  EXPECT_EQ(text(screen, "tTimeToBuildItem"), TimeFormat::calculateTimeToStr(300, true));

  // Payment, queueing and the change of buttons all happen within this press; the server's row is
  // read only after settle().
  ASSERT_TRUE(press(screen, "SetButton"));
  // The rifle costs 500, which leaves 500 of the 1,000.
  EXPECT_EQ(hub.money, 500);
  EXPECT_EQ(hub.buildMechanciQueuq, std::vector<std::string>{"BoltRifle"});
  EXPECT_TRUE(shown(child(child(screen, "Content"), card(0)), "Building"));
  EXPECT_FALSE(shown(screen, "BuildPack")) << "a queued item shows its cancel button instead";
  EXPECT_TRUE(shown(screen, "CancleBuildBtn"));
  ASSERT_TRUE(settle());
  std::vector<std::string> rows = queueRows();
  ASSERT_EQ(rows.size(), 1u);
  auto q = columns(rows[0]);
  EXPECT_EQ(q[5], "BoltRifle");
  EXPECT_EQ(q[8], "0") << "paid with money";
  plat::TimePoint started = item(hub, Kind::none, "BoltRifle")->info.startBuild;
  // Bench and server must hold the same start, or a restarted game would count down from another
  // moment.
  EXPECT_EQ(q[7], Formater::FormatTime(started)) << "the server's row starts when the bench shows";

  // 200 s later: 100 s left, and the skip costs a tenth of the price (no 5-minute step yet).
  clockTo(started + std::chrono::seconds(200));
  plat::GameObject* slot1 = child(screen, "Queue1");
  // The build takes 300 s, so 100 s remain. The slot's text follows the wall clock.
  EXPECT_EQ(text(slot1, "TiemText"), TimeFormat::calculateTimeToStr(100, true));
  ASSERT_TRUE(press(screen, "Queue1"));
  ASSERT_TRUE(shown(screen, "BuildWindow"));
  EXPECT_EQ(text(child(screen, "BuildWindow"), "ItemNameT"), "Bolt Rifle");
  // A tenth of the 500 paid. It is the gold price of skipping and is taken only after the "Yes"
  // below.
  EXPECT_EQ(text(screen, "MoneyGoldBuild"), "50");
  ASSERT_TRUE(press(child(screen, "BuildWindow"), "SkipTime"));
  ASSERT_TRUE(answer(bench, "Yes"));
  EXPECT_EQ(hub.gold, 50);
  EXPECT_TRUE(item(hub, Kind::none, "BoltRifle")->info.bought);
  EXPECT_TRUE(hub.buildMechanciQueuq.empty());
  ASSERT_TRUE(settle());
  // A skipped build leaves the queue on the server too, while its rifle row in block 2 stays and
  // is marked as built.
  EXPECT_TRUE(queueRows().empty());
  auto rifles = snapshotBlock(serverRows(), 2);
  ASSERT_EQ(rifles.size(), 1u);
  EXPECT_EQ(columns(rifles[0])[2], "BoltRifle");
  EXPECT_EQ(columns(rifles[0])[8], "1") << "built on the server";
  // Saved before the restart, after which the 50 gold and 500 money are expected back.
  hub.SaveMainDat();

  MainGameRuner& again = restart();
  // The item is fetched from the new hub; one found through the old hub would say nothing about
  // what was loaded.
  EXPECT_TRUE(item(again, Kind::none, "BoltRifle")->info.bought);
  EXPECT_EQ(again.gold, 50);
  EXPECT_EQ(again.money, 500);
}

TEST_F(BenchTest, TwoSlotsAtLevelThreeRefuseAThirdAndTheQueueMovesUpWhenTheFirstIsCancelled) {
  MainGameRuner& hub = open(10000, 500, 3);
  MechanichBenchSc& bench = openBench(true);
  plat::GameObject* screen = bench.screen();
  // Level 3 opens two slots, so the second shows no lock and the third still does.
  ASSERT_EQ(bench.MaxBuildQueueSize, 2);
  EXPECT_FALSE(shown(child(screen, "Queue2"), "Lock"));
  EXPECT_TRUE(shown(child(screen, "Queue3"), "Lock"));
  plat::GameObject* content = child(screen, "Content");
  ASSERT_TRUE(press(screen, "SetButton"));  // BoltRifle, money
  // Lets the half second of the click guard pass, so the next build press is not swallowed.
  engine.runFor(0.6);
  ASSERT_TRUE(press(content, card(1)));
  ASSERT_TRUE(press(screen, "SetButtonGold"));  // M4Marksman, gold
  // The two builds draw on separate purses: 10,000 - 500 money for the first and 500 - 25 gold for
  // the second.
  EXPECT_EQ(hub.money, 9500);
  EXPECT_EQ(hub.gold, 475);
  ASSERT_EQ(hub.buildMechanciQueuq, (std::vector<std::string>{"BoltRifle", "M4Marksman"}));
  itemInfoComponent* bolt = item(hub, Kind::none, "BoltRifle");
  itemInfoComponent* m4 = item(hub, Kind::none, "M4Marksman");
  // The second row gets its start as soon as it is queued: the first one's start plus its 300 s.
  EXPECT_EQ(m4->info.startBuild, bolt->info.startBuild + std::chrono::seconds(300))
      << "planned after the first";

  // A third build is refused before anything is charged.
  engine.runFor(0.6);
  ASSERT_TRUE(press(content, card(2)));
  // The press counts as done although the build is refused; the refusal shows in the label, the
  // money and the queue length.
  ASSERT_TRUE(press(screen, "SetButton"));
  EXPECT_EQ(text(child(screen, "Parts"), "InfoLabel"), "Building queue is full!");
  EXPECT_EQ(hub.money, 9500);
  EXPECT_EQ(hub.buildMechanciQueuq.size(), 2u);
  engine.runFor(1);
  EXPECT_FALSE(shown(child(screen, "Parts"), "InfoLabel")) << "the message goes after 0.8 s";

  ASSERT_TRUE(settle());
  ASSERT_EQ(queueRows().size(), 2u);
  // The server's row order is not relied on, so the M4Marksman row is picked by its name column.
  auto m4Row = columns(queueRows()[columns(queueRows()[0])[5] == "M4Marksman" ? 0 : 1]);
  EXPECT_EQ(m4Row[5], "M4Marksman");
  EXPECT_EQ(m4Row[7], Formater::FormatTime(m4->info.startBuild));
  EXPECT_EQ(m4Row[8], "1") << "paid with gold";

  // Cancelling the first refunds its money and starts the second now, on the server too.
  clockAdvance(100);
  ASSERT_TRUE(press(screen, "Queue1"));
  ASSERT_TRUE(press(child(screen, "BuildWindow"), "Cancle"));
  // Taken before the "Yes" and cut to whole seconds, so the new start, cut the same way, cannot
  // fall below it.
  plat::TimePoint cancelled = wholeSeconds(now());
  ASSERT_TRUE(answer(bench, "Yes"));
  // The full 500 comes back after 100 s of building, and the gold paid for the other item is
  // untouched.
  EXPECT_EQ(hub.money, 10000);
  EXPECT_EQ(hub.gold, 475);
  EXPECT_EQ(hub.buildMechanciQueuq, std::vector<std::string>{"M4Marksman"});
  EXPECT_GE(m4->info.startBuild, cancelled) << "it starts at the cancel";
  EXPECT_LE(m4->info.startBuild, now());
  EXPECT_FALSE(bolt->info.bought);
  ASSERT_TRUE(settle());
  ASSERT_EQ(queueRows().size(), 1u);
  EXPECT_EQ(columns(queueRows()[0])[5], "M4Marksman");
  EXPECT_EQ(columns(queueRows()[0])[7], Formater::FormatTime(m4->info.startBuild));
  auto rifles = snapshotBlock(serverRows(), 2);
  // A rifle has a row in this block from the moment its build is queued, so a cancel has to remove
  // that row as well as the queue's.
  ASSERT_EQ(rifles.size(), 1u) << "the cancelled rifle's owned row is gone";
  EXPECT_EQ(columns(rifles[0])[2], "M4Marksman");

  // Cancelling the gold build from the main screen refunds its gold.
  engine.runFor(0.6);
  // The cancel button on the main screen acts on the selected card, so the queued rifle is
  // selected first.
  ASSERT_TRUE(press(content, card(1)));
  ASSERT_TRUE(press(screen, "CancleBuildBtn"));
  ASSERT_TRUE(answer(bench, "Yes"));
  // The refund goes to the purse that paid: 475 + 25 = 500 gold.
  EXPECT_EQ(hub.gold, 500);
  EXPECT_TRUE(hub.buildMechanciQueuq.empty());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(queueRows().empty());
  EXPECT_TRUE(snapshotBlock(serverRows(), 2).empty());
}

TEST_F(BenchTest, WhenTheFirstBuildFinishesOnTheBenchTheSecondTakesOverAndBothEndOwned) {
  MainGameRuner& hub = open(10000, 500, 3);
  MechanichBenchSc& bench = openBench(true);
  plat::GameObject* screen = bench.screen();
  ASSERT_TRUE(press(screen, "SetButton"));
  engine.runFor(0.6);
  ASSERT_TRUE(press(child(screen, "Content"), card(1)));
  ASSERT_TRUE(press(screen, "SetButton"));
  ASSERT_TRUE(settle());
  itemInfoComponent* bolt = item(hub, Kind::none, "BoltRifle");
  itemInfoComponent* m4 = item(hub, Kind::none, "M4Marksman");
  // Kept from before the first build ends, to show later that finishing it did not shift the
  // second.
  plat::TimePoint m4Start = m4->info.startBuild;

  // A tenth of a second short of the 300 s, the rifle must still be building.
  clockTo(bolt->info.startBuild + std::chrono::milliseconds(299900));
  EXPECT_FALSE(bolt->info.bought) << "still building up to its duration";
  clockTo(bolt->info.startBuild + std::chrono::seconds(301));
  engine.step();
  EXPECT_TRUE(bolt->info.bought);
  EXPECT_FALSE(m4->info.bought);
  EXPECT_EQ(hub.buildMechanciQueuq, std::vector<std::string>{"M4Marksman"});
  // The finish is noticed at 301 s, but the second keeps its planned start at 300 s. Starting it
  // when the finish is noticed would cost the player that second.
  EXPECT_EQ(m4->info.startBuild, m4Start) << "it began when the first ended";
  ASSERT_TRUE(bench.screen());
  clockTo(m4Start + std::chrono::seconds(1));
  // The second build takes 600 s, and one of them has passed.
  EXPECT_EQ(text(child(bench.screen(), "Queue1"), "TiemText"), TimeFormat::calculateTimeToStr(599, true));
  ASSERT_TRUE(settle());
  ASSERT_EQ(queueRows().size(), 1u);
  EXPECT_EQ(columns(queueRows()[0])[7], Formater::FormatTime(m4Start)) << "the server agrees with the bench";

  // Away from the station while the second finishes: opening it again completes it.
  leaveStation();
  // About 701 s after its start the 600 s build is over. No bench is open to complete it, so the
  // reopening below has to find it done.
  clockAdvance(700);
  openBench(true);
  EXPECT_TRUE(m4->info.bought);
  EXPECT_TRUE(hub.buildMechanciQueuq.empty());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(queueRows().empty());
  // Both rifles must be marked as built, whether they finished on the open bench or while the
  // player was away.
  for (const std::string& row : snapshotBlock(serverRows(), 2)) EXPECT_EQ(columns(row)[8], "1") << row;

  MainGameRuner& again = restart();
  EXPECT_TRUE(item(again, Kind::none, "BoltRifle")->info.bought);
  EXPECT_TRUE(item(again, Kind::none, "M4Marksman")->info.bought);
}

TEST_F(BenchTest, NotEnoughMoneyOrGoldIsRefusedWithItsMessageAndChangesNothing) {
  MainGameRuner& hub = open(100, 1);
  MechanichBenchSc& bench = openBench(true);
  plat::GameObject* screen = bench.screen();
  ASSERT_TRUE(press(screen, "SetButton"));
  EXPECT_EQ(text(child(screen, "Parts"), "InfoLabel"), "Not enough money!");
  // Passes the click guard, so the second refusal comes from the gold check and not from an
  // ignored press.
  engine.runFor(0.6);
  ASSERT_TRUE(press(screen, "SetButtonGold"));
  EXPECT_EQ(text(child(screen, "Parts"), "InfoLabel"), "Not enough gold!");
  EXPECT_EQ(hub.money, 100);
  EXPECT_EQ(hub.gold, 1);
  EXPECT_TRUE(hub.buildMechanciQueuq.empty());
  // The owned entry must not be written before the price is checked, or a refused build would
  // leave a rifle in the player's record.
  EXPECT_TRUE(channel->uDat.gunB.empty());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(queueRows().empty());
}

TEST_F(BenchTest, APartIsBuiltWithGoldOnlyForABuiltRifleAndFiltersByKind) {
  MainGameRuner& hub = open(5000, 100);
  {
    // Its own block ends the reference before the station is left and other benches are opened.
    MechanichBenchSc& partsBench = openBench(false);
    EXPECT_TRUE(partsBench.notBuyedItems.empty()) << "no built rifle, no parts";
    EXPECT_TRUE(shown(partsBench.screen(), "NoParts"));
    leaveStation();
  }
  // A rifle built and skipped with gold.
  MechanichBenchSc& rifleBench = openBench(true);
  ASSERT_TRUE(press(rifleBench.screen(), "SetButton"));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(press(rifleBench.screen(), "Queue1"));
  // Skipping costs 50 gold, which is counted again in the sum further down.
  ASSERT_TRUE(press(child(rifleBench.screen(), "BuildWindow"), "SkipTime"));
  ASSERT_TRUE(answer(rifleBench, "Yes"));
  ASSERT_TRUE(item(hub, Kind::none, "BoltRifle")->info.bought);
  leaveStation();

  MechanichBenchSc& bench = openBench(false);
  plat::GameObject* screen = bench.screen();
  ASSERT_FALSE(bench.notBuyedItems.empty());
  // A part is offered if its list names "all" or the one built rifle. That is wider than
  // itemsFit(), where "all" alone does not match a rifle that lacks it.
  for (auto& i : bench.notBuyedItems)
    EXPECT_TRUE(i->info.findItemInMagCopatibleLIst(nullptr, sameInfo::magCopatible::all) ||
                i->info.findItemInMagCopatibleLIst(nullptr, sameInfo::magCopatible::BoltRifle))
        << i->object().name();
  // The kind filter: scopes only.
  auto* filter = child(screen, "ItemsDr")->getComponent<plat::Dropdown>();
  // Entry 1 stands for scopes. The list is read after one more frame, so the filter's change has
  // been handled by then.
  filter->setValue(1);
  engine.step();
  ASSERT_FALSE(bench.notBuyedItems.empty());
  for (auto& i : bench.notBuyedItems) EXPECT_EQ(i->info.typeOfItem, Kind::scope) << i->object().name();
  EXPECT_EQ(bench.notBuyedItems[0]->object().name(), "ScopeHunter");
  EXPECT_EQ(text(screen, "ItemName"), "Hunter 2-6x");
  ASSERT_TRUE(press(screen, "SetButtonGold"));
  // 50 gold went on the rifle's skip and 3 on the scope, leaving 47.
  EXPECT_EQ(hub.gold, 100 - 50 - 3);
  EXPECT_EQ(hub.buildPartsQueuq, std::vector<std::string>{"ScopeHunter"});
  ASSERT_TRUE(settle());
  ASSERT_EQ(queueRows().size(), 1u);
  auto q = columns(queueRows()[0]);
  // Rifles and parts have separate queues in the hub but share this block on the server, where
  // column 2 tells the station.
  EXPECT_EQ(q[2], "parts");
  EXPECT_EQ(q[5], "ScopeHunter");
  EXPECT_EQ(q[8], "1");
}

TEST_F(BenchTest, LeavingTheStationRightAfterAClickDoesNotLockItsButtons) {
  MainGameRuner& hub = open(100, 100);
  MechanichBenchSc& bench = openBench(true);
  ASSERT_TRUE(press(bench.screen(), "SetButton"));  // refused: not enough money
  leaveStation();                                   // within the half second of the click guard
  MechanichBenchSc& again = openBench(true);
  // If the guard from the first press were still held, this press would do nothing. The gold build
  // costs 5, so 95 remain.
  ASSERT_TRUE(press(again.screen(), "SetButtonGold"));
  EXPECT_EQ(hub.gold, 95);
  EXPECT_EQ(hub.buildMechanciQueuq, std::vector<std::string>{"BoltRifle"});
}

TEST_F(BenchTest, TheTutorialStepsBackWhenTheBuildWindowClosesAndWhenTheBuildIsCancelled) {
  withTutorial = true;
  // Set before the game opens, so the guide starts at this step.
  channel->uDat.guideFinished = 3;  // past the introduction, at the rifle station's step
  MainGameRuner& hub = open(1000, 100);
  Guide* guide = world().findByPath("Guide")->getComponent<Guide>();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->finsihedGuideNum, 3);
  MechanichBenchSc& bench = openBench(true);
  plat::GameObject* screen = bench.screen();
  // Opening the bench already moved the guide from 3 to 4. Pressing "SetButton" makes it 5 and
  // opening the queue slot 6.
  ASSERT_EQ(guide->finsihedGuideNum, 4) << "at \"SetButton\"";
  ASSERT_TRUE(press(screen, "SetButton"));
  ASSERT_TRUE(press(screen, "Queue1"));
  ASSERT_EQ(guide->finsihedGuideNum, 6) << "at \"SkipTime\"";

  ASSERT_TRUE(press(child(screen, "BuildWindow"), "CloseBuildWindov"));
  EXPECT_EQ(guide->finsihedGuideNum, 5) << "closing the build window goes back to opening it";
  ASSERT_TRUE(press(screen, "Queue1"));
  ASSERT_EQ(guide->finsihedGuideNum, 6);
  ASSERT_TRUE(press(child(screen, "BuildWindow"), "Cancle"));
  ASSERT_TRUE(answer(bench, "Yes"));
  EXPECT_TRUE(hub.buildMechanciQueuq.empty());
  // Two steps back at once: step 5 asks for the queue slot to be opened, and after the cancel
  // nothing is queued there.
  EXPECT_EQ(guide->finsihedGuideNum, 4) << "a cancelled build goes back to building it";
}
