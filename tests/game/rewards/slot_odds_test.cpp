// The odds of the shipped machine: every one of the 19 x 19 x 19 uniform stops read through the
// machine's own reels and lines gives the expected return, and a seeded run of many spins drawn
// from the engine's random source, stepped as the reels step, comes out near it.

#include <cmath>

#include "platform/core/random.h"
#include "tests/game/rewards/slot_fixture.h"

using namespace slot_testing;

namespace {

// Per line: 40 for three bars, and reward x ((count + 1)^3 - 1) for every other symbol, over
// 19^3 stops; the shipped mix and pay table give 1171. Five lines.
constexpr double kExpectedReturn = 5.0 * 1171 / (19.0 * 19 * 19);

double spinPay(SlotMachine& m) {
  double pay = 0;
  for (const std::optional<std::int32_t>& p : m.linePays(1))
    if (p) pay += *p;
  return pay;
}

}  // namespace

TEST_F(SlotTest, EveryUniformStopTogetherReturnsAboutEightyFivePercentOfTheBet) {
  channel->uDat.buyedPlayingMachine = true;
  openHub();
  SlotMachine& m = openMachine();
  std::array<SlotMachineRow*, 3> rows{m.rows[0].get(), m.rows[1].get(), m.rows[2].get()};
  for (SlotMachineRow* r : rows) {
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->rowImagePos.size(), 21u);
    ASSERT_EQ(r->rangeSpins[1] - r->rangeSpins[0], 19) << "each range spans the 19 stops";
  }
  double total = 0;
  int winning = 0;
  for (int a = 1; a <= 19; ++a)
    for (int b = 1; b <= 19; ++b)
      for (int c = 1; c <= 19; ++c) {
        rows[0]->setHeight(rows[0]->rowImagePos[std::size_t(a)].yPos);
        rows[1]->setHeight(rows[1]->rowImagePos[std::size_t(b)].yPos);
        rows[2]->setHeight(rows[2]->rowImagePos[std::size_t(c)].yPos);
        double pay = 0;
        bool won = false;
        for (const std::optional<std::int32_t>& p : m.linePays(1))
          if (p) {
            won = true;
            pay += *p;
          }
        total += pay;
        winning += won;
      }
  double stops = 19.0 * 19 * 19;
  EXPECT_NEAR(total / stops, kExpectedReturn, 1e-9);
  EXPECT_NEAR(kExpectedReturn, 0.85, 0.01);
  EXPECT_NEAR(winning / stops, 0.21, 0.01) << "a spin wins a line about one time in five";
}

TEST_F(SlotTest, ASeededManySpinRunComesOutNearTheExpectedReturn) {
  channel->uDat.buyedPlayingMachine = true;
  openHub();
  SlotMachine& m = openMachine();
  plat::Random::seed(20261226);
  constexpr int kSpins = 200000;
  double paid = 0;
  std::array<int, 19> leftStops{};
  for (int i = 0; i < kSpins; ++i) {
    for (auto& row : m.rows) row->setHeight(row->stopHeight(row->height(), row->drawSteps()));
    ++leftStops[std::size_t(*m.rows[0]->nearestEntry(m.rows[0]->height()) - 1)];
    paid += spinPay(m);
  }
  // The pay of a spin varies by about 2.4 bets, so 200000 spins pin the mean to about 0.005.
  EXPECT_NEAR(paid / kSpins, kExpectedReturn, 0.03);
  for (int n : leftStops) EXPECT_NEAR(n, kSpins / 19.0, kSpins / 19.0 * 0.05) << "the stops are uniform";
}
