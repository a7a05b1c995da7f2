// Where the screen-edge arrow towards a marked station stands, for a station on screen, off
// either side, behind the camera, and with a safe area that leaves a notch on the left.

#include "game/tutorial/edge_arrow.h"

#include <gtest/gtest.h>

TEST(EdgeArrow, StandsAtTheSideTowardsTheStation) {
  const plat::Rect screen{0, 0, 1920, 1080}, notched{120, 0, 1800, 1080};
  struct Case {
    const char* what;
    plat::Vec3 projected;
    plat::Rect safe;
    bool visible;
    plat::Vec2 at;
    float degrees;
  } cases[] = {
      {"on screen: hidden, at its height", {1200, 1050, 5}, screen, false, {1200, 980}, 0},
      {"on screen left of the middle", {500, 40, 5}, screen, false, {500, 100}, 180},
      {"off to the right", {2600, 300, 5}, screen, true, {1820, 540}, 0},
      {"off to the left", {-700, 300, 5}, screen, true, {100, 540}, 180},
      {"within the margin counts as off", {1830, 300, 5}, screen, true, {1820, 540}, 0},
      {"behind, mirrored to the right half", {1500, 300, -5}, screen, true, {100, 540}, 180},
      {"behind, mirrored to the left half", {300, 300, -5}, screen, true, {1820, 540}, 0},
      {"a notch on the left moves the left edge", {-50, 300, 5}, notched, true, {220, 540}, 180},
      {"and the middle", {1000, 300, 5}, notched, false, {1000, 300}, 180},
  };
  for (const Case& c : cases) {
    EdgeArrowPlace p = placeEdgeArrow(c.projected, c.safe);
    EXPECT_EQ(p.visible, c.visible) << c.what;
    EXPECT_FLOAT_EQ(p.position.x, c.at.x) << c.what;
    EXPECT_FLOAT_EQ(p.position.y, c.at.y) << c.what;
    EXPECT_FLOAT_EQ(p.degrees, c.degrees) << c.what;
  }
}
