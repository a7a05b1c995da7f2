/*
 * Checks how a number becomes an opaque colour: its base-three digits set blue, green and red,
 * lowest first, each step adding 0.4.
 */
#include "game/ui/calculate_color.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <tuple>

using plat::Color;

namespace {

struct ColorCase {
  int x;
  float r, g, b;
};

// For example 25 = 2*9 + 2*3 + 1 gives red 0.8, green 0.8, blue 0.4. Above 26 the colour stays at
// the lightest grey, and the negative input gives black.
const ColorCase kColors[] = {
    {0, 0, 0, 0},
    {1, 0, 0, 0.4f},
    {2, 0, 0, 0.8f},
    {3, 0, 0.4f, 0},
    {4, 0, 0.4f, 0.4f},
    {8, 0, 0.8f, 0.8f},
    {9, 0.4f, 0, 0},
    {13, 0.4f, 0.4f, 0.4f},
    {25, 0.8f, 0.8f, 0.4f},
    {26, 0.8f, 0.8f, 0.8f},
    {27, 0.8f, 0.8f, 0.8f},
    {1000, 0.8f, 0.8f, 0.8f},
    {INT_MAX, 0.8f, 0.8f, 0.8f},
    {-4, 0, 0, 0},
};

TEST(CalculateColor, ABaseThreeCounterWithBlueLowest) {
  for (const ColorCase& c : kColors) {
    Color got = CalculateColor::colorCalculated(c.x);
    EXPECT_FLOAT_EQ(got.r, c.r) << "x = " << c.x;
    EXPECT_FLOAT_EQ(got.g, c.g) << "x = " << c.x;
    EXPECT_FLOAT_EQ(got.b, c.b) << "x = " << c.x;
    EXPECT_EQ(got.a, 1) << "x = " << c.x;
  }
}

TEST(CalculateColor, TheFirstTwentySevenColoursAreDistinct) {
  std::set<std::tuple<float, float, float>> seen;
  for (int x = 0; x <= 26; ++x) {
    Color c = CalculateColor::colorCalculated(x);
    seen.insert({c.r, c.g, c.b});
  }
  EXPECT_EQ(seen.size(), 27u);
}

}  // namespace
