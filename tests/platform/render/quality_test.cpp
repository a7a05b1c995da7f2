/*
 * Checks that the quality level is clamped to the known names while the number asked for is kept.
 * The static calls act on the current world, so each test makes one first.
 */
#include "platform/render/quality.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

using namespace plat;

namespace {

struct Case {
  int raw;
  int level;
};

class QualityClamp : public testing::TestWithParam<Case> {};

TEST_P(QualityClamp, RawNumberIsClampedToTheKnownLevelsAndRemembered) {
  World world;
  Quality::setNames({"VeryLow", "Low", "Medium", "High"});
  Quality::setLevel(GetParam().raw);
  EXPECT_EQ(Quality::level(), GetParam().level);
  EXPECT_EQ(Quality::rawLevel(), GetParam().raw);
  EXPECT_EQ(Quality::levelName(), Quality::names()[std::size_t(GetParam().level)]);
}

// Four names give levels 0 to 3: 7 becomes 3 and -50 becomes 0.
INSTANTIATE_TEST_SUITE_P(Levels, QualityClamp,
                         testing::Values(Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 3}, Case{7, 3},
                                         Case{1000, 3}, Case{-1, 0}, Case{-50, 0}));

TEST(Quality, ChangingTheKnownLevelsClampsTheRememberedNumberAgain) {
  World world;
  Quality::setNames({"A", "B", "C", "D", "E", "F"});
  Quality::setLevel(5);
  EXPECT_EQ(Quality::level(), 5);
  Quality::setNames({"A", "B"});
  EXPECT_EQ(Quality::level(), 1);
  // The 5 is still remembered; the level is derived from it.
  EXPECT_EQ(Quality::rawLevel(), 5);
  Quality::setNames({});
  // An empty list still counts as one level.
  EXPECT_EQ(Quality::count(), 1);
  EXPECT_EQ(Quality::level(), 0);
}

TEST(Quality, EachWorldKeepsItsOwnLevel) {
  World a;
  Quality::setLevel(1);
  World b;  // now current
  Quality::setLevel(4);
  // The 4 went to b, so a still holds 1.
  a.makeCurrent();
  EXPECT_EQ(Quality::rawLevel(), 1);
}

}  // namespace
