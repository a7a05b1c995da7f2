// One reel: its steps and wrap through the 19 resting heights, the snap onto the nearest strip
// entry, and the circular reading of the rows above and below.

#include "game/rewards/slot_machine_row.h"

#include "game/rewards/slot_machine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "apps/sniper/components.h"
#include "platform/headless/engine.h"
#include "platform/scene/world.h"

using S = SlotMAchineRowInfo::name;

namespace {

// Each test gets a fresh engine with one reel whose strip is empty, so a test must call
// restingStrip() before it reads or snaps a height.
class SlotMachineRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllComponents();
    engine.world().makeCurrent();
    plat::Scene& scene = engine.world().createScene("Reels");
    engine.world().setActiveScene(scene);
    row = &engine.world().createObjectIn(scene, "L").addComponent<SlotMachineRow>();
  }
  // A strip of the 19 resting heights, ascending, with symbols cycling through the nine.
  void restingStrip() {
    // Counting k down makes the heights ascend: entry i holds k = 18 - i, so entry 0 is at -0.57
    // and entry 18 at 0.51. Unlike the shipped strip of 21 entries, this one has no pads at its
    // ends.
    for (int k = 18; k >= 0; --k) row->rowImagePos.push_back({float(0.51 - 0.06 * k), S(k % 9)});
  }
  plat::headless::Engine engine;
  SlotMachineRow* row = nullptr;
};

}  // namespace

TEST_F(SlotMachineRowTest, StepsRunThroughTheNineteenRestingHeightsAndWrapBelowTheBottom) {
  restingStrip();
  float y = 0.51f;
  for (int k = 1; k <= 18; ++k) {
    y = SlotMachineRow::stepFrom(y);
    // Repeated float steps gather rounding error, hence a tolerance here, where nothing has been
    // snapped yet.
    EXPECT_NEAR(y, 0.51 - 0.06 * k, 1e-5) << k;
  }
  EXPECT_NEAR(y, -0.57, 1e-5);
  EXPECT_NEAR(SlotMachineRow::stepFrom(y), 0.51, 1e-5) << "wraps to 0.57, then steps";
  // 19 steps come back to the start, exactly after the snap.
  for (float start : {0.51f, 0.03f, -0.57f}) {
    // Zero steps leave only the snap, which gives a strip entry's own float. Full turns of 19 and
    // 38 steps can therefore be compared exactly, whatever rounding they picked up.
    float snapped = row->stopHeight(start, 0);
    EXPECT_EQ(row->stopHeight(start, 19), snapped);
    EXPECT_EQ(row->stopHeight(start, 38), snapped);
  }
}

TEST_F(SlotMachineRowTest, TheSnapTakesTheNearestEntryAndTheReadingsFindIt) {
  restingStrip();
  // Entry 7 is k = 11, at -0.15. Entries lie 0.06 apart, so a drift under 0.03 still has this one
  // as its nearest.
  const SlotMAchineRowInfo& at = row->rowImagePos[7];
  // Drifted off by rounding, and further than the reading's tolerance.
  for (float off : {0.00001f, -0.00002f, 0.02f, -0.025f}) {
    row->setHeight(at.yPos + off);
    ASSERT_EQ(row->nearestEntry(row->height()), 7u) << off;
    EXPECT_EQ(row->getImageOnPosition(0), nullptr) << "no entry at exactly this height";
    EXPECT_EQ(row->getImageOnPositionAr(0) != nullptr, std::fabs(off) <= 0.01f) << off;
  }
  row->setHeight(at.yPos);
  ASSERT_NE(row->getImageOnPosition(0), nullptr);
  EXPECT_EQ(row->getImageOnPosition(0), &row->rowImagePos[7]);
  EXPECT_EQ(row->getImageOnPosition(-1), &row->rowImagePos[6]);
  EXPECT_EQ(row->getImageOnPosition(1), &row->rowImagePos[8]);
}

TEST_F(SlotMachineRowTest, TheStripIsCircularAtBothEnds) {
  restingStrip();
  row->setHeight(row->rowImagePos.front().yPos);
  EXPECT_EQ(row->getImageOnPosition(-1), &row->rowImagePos.back());
  // An offset longer than the strip must wrap fully: 0 - 20 is -1 modulo 19, which is entry 18,
  // the last.
  EXPECT_EQ(row->getImageOnPosition(-20), &row->rowImagePos.back());
  row->setHeight(row->rowImagePos.back().yPos);
  EXPECT_EQ(row->getImageOnPosition(1), &row->rowImagePos.front());
  EXPECT_EQ(row->getImageOnPositionAr(2), &row->rowImagePos[1]);
}

TEST_F(SlotMachineRowTest, ASpinTurnsItsDrawnStepsOneEveryStepTimeThenRestsOnAnEntryAndTellsTheMachine) {
  restingStrip();
  // The range's upper end is exclusive, so 23 is the only count that can be drawn. That is one
  // full turn of 19 and 4 more steps, from 0.51 to 0.27.
  row->rangeSpins = {23, 24};
  row->setHeight(0.51f);
  auto& machine =
      engine.world().createObjectIn(*engine.world().activeScene(), "Machine").addComponent<SlotMachine>();
  float expected = row->stopHeight(0.51f, 23);
  // If the target were the starting height, the final height check would pass for a reel that
  // never moved.
  ASSERT_NE(expected, 0.51f);
  row->onStart(machine);
  EXPECT_EQ(row->slotMachine.get(), &machine);
  engine.runFor(0.2);
  EXPECT_NE(row->height(), expected) << "still turning after 0.2 s";
  EXPECT_EQ(machine.finnishRows, 0);
  engine.runFor(1.0);
  EXPECT_EQ(row->height(), expected);
  // Only this reel was started, so the machine counts one finished row.
  EXPECT_EQ(machine.finnishRows, 1);
  ASSERT_NE(row->getImageOnPosition(0), nullptr) << "rests exactly on an entry";
}
