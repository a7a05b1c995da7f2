/*
 * Checks the arithmetic behind builds and upgrades with fixed times instead of a running clock. A
 * build is over only past its duration, while an upgrade is over on reaching it. Planned starts
 * chain through the queue, each waiting row following the time the rows ahead still need.
 */
#include "game/workshop/build_timing.h"

#include <gtest/gtest.h>

#include "game/profile/date_time.h"

using namespace std::chrono;
using namespace buildTiming;

namespace {
const plat::TimePoint kT0 = plat::TimePoint(sys_days{year{2022} / 6 / 1});
}

TEST(buildTiming, BuiltOnlyPastTheDuration) {
  struct Case {
    microseconds elapsed;
    bool built;
    std::int64_t remaining;
  } cases[] = {
      {seconds(0), false, 60},           {milliseconds(59900), false, 1}, {seconds(60), false, 0},
      {microseconds(60000001), true, 0}, {seconds(61), true, -1},         {seconds(-5), false, 65},
  };
  // Remaining time is in whole seconds: at 59.9 s one is left, at 61 s it is -1. A start 5 s ahead
  // gives 65, more than the duration.
  for (const auto& c : cases) {
    EXPECT_EQ(isBuilt(kT0, 60, kT0 + c.elapsed), c.built) << c.elapsed.count();
    EXPECT_EQ(remainingSeconds(kT0, 60, kT0 + c.elapsed), c.remaining) << c.elapsed.count();
  }
}

TEST(buildTiming, PlannedStarts) {
  plat::TimePoint now = kT0 + seconds(100);
  std::vector<QueueSlot> queue = {{kT0, 300}, {kMinDateTime, 50}, {kMinDateTime, 70}};
  planStarts(queue, now);
  EXPECT_EQ(queue[0].start, kT0);
  EXPECT_EQ(queue[1].start, now + seconds(200));       // the first row's remaining seconds
  EXPECT_EQ(queue[2].start, now + seconds(200 + 50));  // then the second row's duration

  plat::TimePoint restored = kT0 + seconds(7);
  std::vector<QueueSlot> mixed = {{kMinDateTime, 30}, {restored, 10}, {kMinDateTime, 5}};
  planStarts(mixed, now);
  EXPECT_EQ(mixed[0].start, now);  // an unset first row starts now
  EXPECT_EQ(mixed[1].start, restored);
  // 30 s for the first row plus 10 s for the second; the second's restored start does not enter
  // the sum.
  EXPECT_EQ(mixed[2].start, now + seconds(40));

  std::vector<QueueSlot> empty;
  planStarts(empty, now);
  EXPECT_TRUE(empty.empty());
}

TEST(buildTiming, Upgrades) {
  EXPECT_FALSE(upgradeRunning(kMinDateTime));
  // Even a duration of zero does not finish an upgrade that never started.
  EXPECT_FALSE(upgradeFinished(kMinDateTime, 0, kT0));
  EXPECT_TRUE(upgradeRunning(kT0));
  EXPECT_FALSE(upgradeFinished(kT0, 60, kT0 + seconds(59)));
  EXPECT_TRUE(upgradeFinished(kT0, 60, kT0 + seconds(60)));  // reaching the duration is enough
}
