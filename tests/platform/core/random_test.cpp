/*
 * Checks the shared random source: reseeding repeats the sequence, and draws stay within their
 * bounds.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace plat;

TEST(Random, SameSeedSameDraws) {
  Random::seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::range(0, 1000));
  Random::seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::range(0, 1000), a[i]);
}

TEST(Random, RangesIncludeBothEndsAndEmptyRangesGiveTheLowerEnd) {
  Random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 6);
    seen.insert(v);
    int e = Random::rangeExclusive(0, 3);
    ASSERT_GE(e, 0);
    ASSERT_LT(e, 3);
    float f = Random::range(0.3f, 0.5f);
    ASSERT_GE(f, 0.3f);
    ASSERT_LE(f, 0.5f);
  }
  // With 2000 draws over four values, a missing one means an end of the range is never reached.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(Random::range(5, 5), 5);
  EXPECT_EQ(Random::range(5, 2), 5);
  EXPECT_EQ(Random::rangeExclusive(0, 0), 0);
  EXPECT_EQ(Random::range(2.f, 1.f), 2.f);
  EXPECT_EQ(Random::range(INT32_MIN, INT32_MIN), INT32_MIN);
  // This range holds 2^32 values, a count that overflows a 32-bit int. The draw only has to
  // return, since any int is valid.
  int wide = Random::range(INT32_MIN, INT32_MAX);
  (void)wide;
}
