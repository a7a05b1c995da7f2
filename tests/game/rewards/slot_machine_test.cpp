// Playing the built slot machine in the hub: the pay of a table of reel stops, the bet and its
// limits, the gold error, spins ignored while the reels turn or a win waits, the win window and
// its light, and the gold taken and paid reaching the real game server with the main data.

#include "game/profile/formater.h"
#include "tests/game/rewards/slot_fixture.h"

using namespace slot_testing;
using hub_testing::kGold;
using hub_testing::playerColumn;
using S = SlotMAchineRowInfo::name;

namespace {

// A stop by the reels' indices k at the resting heights 0.51 - 0.06 k, as slot_content.py lists
// them: the row above the middle shows k + 1, the row below k - 1 (the strip is circular).
struct Stop {
  int l, m, r;
};
// The middle symbols those indices show on the shipped strips, as a check on the content.
struct Middle {
  S l, m, r;
};

class SlotPlayTest : public SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    signInGuest();
  }
  MainGameRuner& openBuilt(std::int32_t gold) {
    channel->uDat.gold = gold;
    channel->uDat.buyedPlayingMachine = true;
    MainGameRuner& hub = openHub();
    openMachine();
    EXPECT_TRUE(shown("SlotPlayPanel(Clone)"));
    return hub;
  }
  // The resting height of index k: the strip lists the heights ascending, after its lower pad.
  static float height(const SlotMachineRow& row, int k) { return row.rowImagePos[std::size_t(19 - k)].yPos; }
  std::array<float, 3> heights(Stop s) {
    SlotMachine& m = machine();
    return {height(*m.rows[0], s.l), height(*m.rows[1], s.m), height(*m.rows[2], s.r)};
  }
  void place(Stop s) {
    std::array<float, 3> h = heights(s);
    for (std::size_t r = 0; r < 3; ++r) machine().rows[r]->setHeight(h[r]);
  }
  S middle(std::size_t reel) { return machine().rows[reel]->getImageOnPosition(0)->imageName; }
};

// Middle row bar, bar, lubenica; the rising diagonal pomaranca, bar, pomaranca; the falling
// diagonal limona, bar, limona: 8 + 6 + 1 times the bet.
constexpr Stop kThreeLines{12, 2, 2};
// jabuk, limona, bar in the middle and nothing on any other line.
constexpr Stop kNothing{6, 0, 14};

}  // namespace

TEST_F(SlotPlayTest, TheLinesPayForATableOfReelStops) {
  openBuilt(100);
  struct Case {
    Stop stop;
    Middle mid;
    std::array<int, 5> pay;  // top, middle, bottom, falling, rising at a bet of 1; -1 loses
  };
  const Case cases[] = {
      // bar, bar, sedem in the middle pays sedem; pomaranca, bar, pomaranca rises.
      {{12, 2, 17}, {S::bar, S::bar, S::sedem}, {-1, 20, -1, -1, 6}},
      // Three bars pay bar; limona, bar, limona falls.
      {{12, 2, 14}, {S::bar, S::bar, S::bar}, {-1, 40, -1, 1, -1}},
      // jabuk, bar, jabuk pays jabuk.
      {{6, 2, 9}, {S::jabuk, S::bar, S::jabuk}, {-1, 2, -1, -1, -1}},
      // jabuk, limona, bar pays nothing.
      {kNothing, {S::jabuk, S::limona, S::bar}, {-1, -1, -1, -1, -1}},
      // The middle row and both diagonals win.
      {kThreeLines, {S::bar, S::bar, S::lubenica}, {-1, 8, -1, 1, 6}},
      // cespla three high on the left, bar in the middle: the falling diagonal has two bars.
      {{3, 2, 15}, {S::cespla, S::bar, S::cespla}, {-1, 3, -1, 3, -1}},
  };
  for (const Case& c : cases) {
    place(c.stop);
    EXPECT_EQ(middle(0), c.mid.l);
    EXPECT_EQ(middle(1), c.mid.m);
    EXPECT_EQ(middle(2), c.mid.r);
    for (std::int32_t bet : {1, 7}) {
      std::array<std::optional<std::int32_t>, 5> pays = machine().linePays(bet);
      for (std::size_t l = 0; l < 5; ++l) {
        if (c.pay[l] < 0)
          EXPECT_FALSE(pays[l].has_value())
              << c.stop.l << " " << c.stop.m << " " << c.stop.r << " line " << l;
        else
          EXPECT_EQ(pays[l], c.pay[l] * bet)
              << c.stop.l << " " << c.stop.m << " " << c.stop.r << " line " << l;
      }
    }
  }
}

TEST_F(SlotPlayTest, TheBetStaysWithinOneAndTenAndThePayTableFollowsIt) {
  openBuilt(100);
  const int table[] = {40, 20, 12, 8, 6, 4, 3, 2, 1};
  auto payTableShows = [&](int bet) {
    for (int k = 1; k <= 9; ++k)
      EXPECT_EQ(text("SlotPlayPanel(Clone)/" + std::to_string(k)), std::to_string(table[k - 1] * bet)) << k;
  };
  EXPECT_EQ(text("SlotPlayPanel(Clone)/tPrice"), "1");
  payTableShows(1);
  press("SlotPlayPanel(Clone)/bDown");
  EXPECT_EQ(machine().Price, 1);
  for (int i = 0; i < 12; ++i) press("SlotPlayPanel(Clone)/bUp");
  EXPECT_EQ(machine().Price, 10);
  EXPECT_EQ(text("SlotPlayPanel(Clone)/tPrice"), "10");
  payTableShows(10);
  press("SlotPlayPanel(Clone)/bDown");
  EXPECT_EQ(text("SlotPlayPanel(Clone)/tPrice"), "9");
  payTableShows(9);
}

TEST_F(SlotPlayTest, ABetAboveTheGoldBlinksTheErrorThreeTimesAndTakesNothing) {
  MainGameRuner& hub = openBuilt(3);
  for (int i = 0; i < 4; ++i) press("SlotPlayPanel(Clone)/bUp");
  float before = machine().rows[2]->height();
  press("SlotPlayPanel(Clone)/bSpin");
  // Shown 0.5 s, hidden 0.4 s, three times, from the press on.
  std::vector<bool> seen;
  double now = 1.0 / 60;
  for (double t : {0.25, 0.7, 1.15, 1.6, 2.05, 2.5, 3.2}) {
    engine.runFor(t - now);
    now = t;
    seen.push_back(shown("SlotPlayPanel(Clone)/iError"));
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, false}));
  EXPECT_EQ(hub.gold, 3);
  EXPECT_EQ(machine().rows[2]->height(), before) << "the reels stay";
  EXPECT_TRUE(machine().canSpin);
}

TEST_F(SlotPlayTest, AWinShowsItsWindowAndLightAndTheGoldTakenAndPaidReachesTheServer) {
  MainGameRuner& hub = openBuilt(100);
  press("SlotPlayPanel(Clone)/bUp");
  steerReels(machine(), heights(kThreeLines));
  press("SlotPlayPanel(Clone)/bSpin");
  EXPECT_EQ(hub.gold, 98) << "the bet is taken at once";
  EXPECT_EQ(text("TopRow/Gold"), Formater::moneyFormat(98));
  EXPECT_FALSE(machine().canSpin);
  EXPECT_FALSE(interactable("SlotPlayPanel(Clone)/bSpin"));
  EXPECT_FALSE(hub.backButton->activeSelf()) << "no way back while the reels turn";

  // While the reels turn, further spins take nothing.
  press("SlotPlayPanel(Clone)/bSpin");
  machine().spinSlotMachine();
  EXPECT_EQ(hub.gold, 98);

  bool lightSeen = false;
  plat::GameObject* light = at("PlayingMachine/SlotMachinePlace/SlotMachine(Clone)/Area Light");
  ASSERT_NE(light, nullptr);
  ASSERT_TRUE(engine.runUntil(
      [&] {
        lightSeen = lightSeen || light->activeSelf();
        return window("SlotWinWindow(Clone)") != nullptr;
      },
      5));
  EXPECT_TRUE(lightSeen);
  EXPECT_EQ(text("SlotWinWindow(Clone)/Frame/tAward"), "30");
  EXPECT_EQ(middle(0), S::bar);
  EXPECT_EQ(middle(2), S::lubenica);
  // A win waiting for OK holds the machine.
  engine.runFor(0.3);
  EXPECT_TRUE(machine().canSpin);
  press("SlotPlayPanel(Clone)/bSpin");
  EXPECT_EQ(hub.gold, 98);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "100") << "nothing saved yet";

  press("SlotWinWindow(Clone)/Frame/bOK");
  EXPECT_EQ(window("SlotWinWindow(Clone)"), nullptr);
  engine.runFor(3);
  EXPECT_EQ(hub.gold, 128);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "128") << "the counted win saves the main data";
  EXPECT_EQ(channel->uDat.gold, 128);
  EXPECT_FALSE(light->activeSelf());
}

TEST_F(SlotPlayTest, ALosingSpinTakesTheBetAndTheServerHasItAtTheNextMainDataSave) {
  MainGameRuner& hub = openBuilt(100);
  steerReels(machine(), heights(kNothing));
  press("SlotPlayPanel(Clone)/bSpin");
  engine.runFor(3.5);
  EXPECT_EQ(window("SlotWinWindow(Clone)"), nullptr);
  EXPECT_EQ(middle(1), S::limona);
  EXPECT_EQ(hub.gold, 99);
  EXPECT_TRUE(machine().canSpin);
  EXPECT_TRUE(interactable("SlotPlayPanel(Clone)/bSpin"));
  EXPECT_TRUE(hub.backButton->activeSelf());
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "100");
  hub.onApplicationFocus(false);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "99");
}

TEST_F(SlotPlayTest, LeavingWithAWinNotYetCollectedPaysItAndTheMachinePlaysAgain) {
  MainGameRuner& hub = openBuilt(100);
  steerReels(machine(), heights(kThreeLines));
  press("SlotPlayPanel(Clone)/bSpin");
  // The reels stop and the buttons come back before the win's window shows.
  ASSERT_TRUE(engine.runUntil([&] { return hub.backButton->activeSelf(); }, 5));
  ASSERT_EQ(window("SlotWinWindow(Clone)"), nullptr);
  CameraControlMain::self()->goBackOnCamera();
  engine.runFor(3);
  EXPECT_EQ(window("SlotWinWindow(Clone)"), nullptr);
  EXPECT_EQ(window("SlotPlayPanel(Clone)"), nullptr);
  EXPECT_EQ(hub.gold, 99 + 15);
  openMachine();
  steerReels(machine(), heights(kNothing));
  press("SlotPlayPanel(Clone)/bSpin");
  EXPECT_EQ(hub.gold, 113) << "the machine spins again";
}

TEST_F(SlotPlayTest, TheVideoButtonFollowsTheHubsOfferAndTakesItAway) {
  MainGameRuner& hub = openBuilt(100);
  EXPECT_FALSE(interactable("SlotPlayPanel(Clone)/bAddsVideo"));
  hub.canPlayAd = true;
  hub.goldBonus2x->setActive(true);
  engine.step();
  EXPECT_FALSE(interactable("SlotPlayPanel(Clone)/bAddsVideo")) << "the hub has not told of a change yet";
  hub.canPlayAds.invoke();
  EXPECT_TRUE(interactable("SlotPlayPanel(Clone)/bAddsVideo"));
  press("SlotPlayPanel(Clone)/bAddsVideo");
  EXPECT_FALSE(interactable("SlotPlayPanel(Clone)/bAddsVideo"));
  EXPECT_FALSE(hub.canPlayAd);
  EXPECT_FALSE(hub.goldBonus2x->activeSelf());
}
