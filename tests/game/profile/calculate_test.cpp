#include "game/profile/calculate.h"

#include <gtest/gtest.h>

TEST(Calculate, LevelBoundaries) {
  struct Case {
    std::int64_t xp;
    int level;
  } cases[] = {{-50, 1},  {0, 1},    {300, 1},  {301, 2},  {600, 2},        {601, 3},
               {1200, 3}, {1201, 4}, {2400, 4}, {2401, 5}, {2147483647, 24}};
  for (const auto& c : cases) EXPECT_EQ(Calculate::calculateLevel(c.xp), c.level) << c.xp;
}

TEST(Calculate, SinglePrecisionComparison) {
  // Level 18 ends at 150 * 2^18 = 39321600 and starts at 19660800; the offset of one point past
  // the end, 19660801, has no single-precision form of its own and rounds down onto the span, so
  // that point still counts as level 18.
  EXPECT_EQ(Calculate::calculateLevel(39321600), 18);
  EXPECT_EQ(Calculate::calculateLevel(39321601), 18);
  EXPECT_EQ(Calculate::calculateLevel(39321600 + 16), 19);
}

TEST(Calculate, LevelEnds) {
  EXPECT_EQ(Calculate::GetLevelFromXp(1), 300);
  EXPECT_EQ(Calculate::GetLevelFromXp(2), 600);
  EXPECT_EQ(Calculate::GetLevelFromXp(0), 150);
  EXPECT_EQ(Calculate::GetLevelFromXp(40), 2147483647);
  EXPECT_EQ(Calculate::levelBase(1), 0);
  EXPECT_EQ(Calculate::levelBase(2), 300);
  EXPECT_EQ(Calculate::levelBase(3), 600);
  EXPECT_FLOAT_EQ(Calculate::levelProgress(450), 0.5f);
  EXPECT_FLOAT_EQ(Calculate::levelProgress(150), 0.5f);
}
