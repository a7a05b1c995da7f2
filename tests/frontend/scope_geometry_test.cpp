// Where the scope's round opening and picture sit on screens of different shapes.

#include <gtest/gtest.h>

#include "frontend/scope_geometry.h"

using frontend::scopeGeometry;
using plat::Rect;
using plat::Vec2;

TEST(ScopeGeometry, TheOpeningIsCentredAndSizedByTheShorterSide) {
  struct Case {
    int width, height;
    float share;
    Vec2 centre;
    float radius;
  };
  const Case cases[] = {
      {1280, 720, 0.5f, {640, 360}, 360},  // landscape: touches top and bottom
      {720, 1280, 0.5f, {360, 640}, 360},  // portrait: touches the sides
      {800, 600, 0.4f, {400, 300}, 240},
      {800, 600, -1, {400, 300}, 0},  // a negative share is no opening
  };
  for (const Case& c : cases) {
    auto g = scopeGeometry(c.width, c.height, c.share);
    EXPECT_EQ(g.centre, c.centre) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(g.radius, c.radius);
    EXPECT_EQ(g.picture, (Rect{c.centre.x - c.radius, c.centre.y - c.radius, 2 * c.radius, 2 * c.radius}));
  }
}

TEST(ScopeGeometry, TheMaskCoversOutsideTheOpeningWithASoftRim) {
  auto g = scopeGeometry(1280, 720, 0.5f);
  EXPECT_EQ(g.maskCoverage({640, 360}), 0);
  EXPECT_EQ(g.maskCoverage({640, 5}), 0);    // inside near the bottom edge
  EXPECT_EQ(g.maskCoverage({100, 360}), 1);  // beside the opening
  EXPECT_EQ(g.maskCoverage({0, 0}), 1);
  EXPECT_FLOAT_EQ(g.maskCoverage({640 + 360, 360}), 0.5f);  // on the rim
  float inner = g.maskCoverage({640 + 359.8f, 360}), outer = g.maskCoverage({640 + 360.2f, 360});
  EXPECT_GT(inner, 0);
  EXPECT_LT(inner, 0.5f);
  EXPECT_GT(outer, 0.5f);
  EXPECT_LT(outer, 1);
}
