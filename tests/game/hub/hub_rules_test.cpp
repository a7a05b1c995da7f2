// The hub's arithmetic: counting steps, the level shown for points, the streak after missed days,
// and the upgrade table's rows.

#include <gtest/gtest.h>

#include "game/hub/hub_rules.h"
#include "game/workshop/upgrade_table.h"
#include "tests/game/hub/hub_fixture.h"

using hub_testing::at;

TEST(HubRules, CountingStepsComeInAtMostFifteenEqualSteps) {
  struct Case {
    int amount, step;
  } cases[] = {{300, 20}, {14, 1}, {17, 17}, {30, 2}, {1, 1}, {0, 0}, {-40, 0}, {250, 25}, {120, 8}};
  for (auto c : cases) EXPECT_EQ(hubRules::countingStep(c.amount), c.step) << c.amount;
}

TEST(HubRules, LevelRisesWithPointsAndNeverFalls) {
  struct Case {
    int level;
    std::int64_t xp;
    int shownLevel;
    float progress, span;
  } cases[] = {
      {1, 0, 1, 0, 300},     {1, 300, 1, 300, 300}, {1, 301, 2, 1, 300},
      {1, 700, 3, 100, 600}, {3, 700, 3, 100, 600}, {5, 10, 5, 10 - 2400, 2400},
  };
  for (auto c : cases) {
    hubRules::LevelShown s = hubRules::levelFor(c.level, c.xp);
    EXPECT_EQ(s.level, c.shownLevel) << c.xp;
    EXPECT_FLOAT_EQ(s.progress, c.progress) << c.xp;
    EXPECT_FLOAT_EQ(s.span, c.span) << c.xp;
  }
}

TEST(HubRules, StreakFallsByTheWholeDaysMissed) {
  plat::TimePoint last = at(2026, 3, 10, 18);
  struct Case {
    plat::TimePoint now;
    int streak, after;
  } cases[] = {
      {at(2026, 3, 11, 9), 5, 5},   // the next day: kept
      {at(2026, 3, 12, 0), 5, 5},   // exactly one day after the next day began: kept
      {at(2026, 3, 13, 12), 5, 3},  // 2.5 days: two whole days missed
      {at(2026, 3, 13, 12), 2, 1},  // never below one
      {at(2026, 3, 20, 12), 4, 1},
  };
  for (auto c : cases) EXPECT_EQ(hubRules::streakAfterMissedDays(c.streak, last, c.now), c.after);
  EXPECT_EQ(hubRules::nextDay(last), at(2026, 3, 11));
}

TEST(HubRules, UpgradeTimeIsTheRowBelowTheLevelOrTheLastRow) {
  std::vector<UpgradeRow> table{{100, 1, 60}, {200, 2, 120}, {300, 3, 180}};
  struct Case {
    int level, seconds;
  } cases[] = {{1, 60}, {2, 120}, {3, 180}, {4, 180}, {9, 180}, {0, 180}};
  for (auto c : cases) EXPECT_EQ(GetUpgradeTime(table, c.level).TimeInSec, c.seconds) << c.level;
  EXPECT_EQ(GetUpgradeTime({}, 3).TimeInSec, 0);
}
