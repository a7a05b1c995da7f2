// The scope alone: the zoom step's time gate and clamping, the slider, the texts and the field of
// view.
#include <gtest/gtest.h>

#include "game/mission/scope.h"
#include "platform/scene/world.h"

namespace {

// A scope with its texts and camera in an otherwise empty world. The camera is tagged and parented
// but never handed to the scope, so Create() has to find it; the tag, the texts and the zoom range
// are all set before that call.
struct ScopeOnAWorld {
  plat::World world;
  Scope* scope = nullptr;
  plat::Camera* cam = nullptr;
  ScopeOnAWorld() {
    auto& s = world.createScene("Test");
    auto& o = world.createObjectIn(s, "Scope");
    scope = &o.addComponent<Scope>();
    auto& c = world.createObject("ScopeCam", &o.transform());
    c.setTag("ScopeCam");
    cam = &c.addComponent<plat::Camera>();
    scope->zoomText = world.createObject("ZoomText", &o.transform()).addComponent<plat::Text>();
    scope->distanceText = world.createObject("DistanceText", &o.transform()).addComponent<plat::Text>();
    scope->MinZoom = 40;
    scope->MaxZoom = 44;
    scope->Create();
  }
};

// The shown factor is the zoom minus 38 and the field of view is 60 minus the zoom, so 40 gives 2x
// and 20 degrees.
TEST(Scope, StartsAtItsSmallestZoomShowingTwoXAndAFieldOfViewOfTwenty) {
  ScopeOnAWorld s;
  EXPECT_EQ(s.scope->curentZoom, 40);
  EXPECT_EQ(s.scope->zoomText->text(), "2x");
  EXPECT_FLOAT_EQ(s.cam->fieldOfView(), 20);
}

TEST(Scope, ZoomStepsAreTimeGatedAndClampedToTheRange) {
  struct Case {
    float from, step, sinceLast;
    bool taken;
    float after;
  };
  // A step needs at least 0.05 s since the last one and must not be zero. A step that would leave
  // 40 to 44 is still taken, but stops at the edge: 43.5 + 1 gives 44.
  const Case cases[] = {
      {40, 0, 1, false, 40},                                         // no change asked
      {40, 1, 0.05f, true, 41},                                      // in range, exactly the gate
      {40, 1, 0.04f, false, 40},                                     // too soon after the last step
      {43.5f, 1, 0.06f, true, 44},                                   // beyond the top: clamped
      {43.5f, 1, 0.01f, false, 43.5f}, {40.5f, -1, 0.2f, true, 40},  // below the bottom: clamped
      {41, -0.5f, 0.3f, true, 40.5f},
  };
  for (const Case& c : cases) {
    ScopeOnAWorld s;
    s.scope->curentZoom = c.from;
    EXPECT_EQ(s.scope->zoomInOrOut(c.step, c.sinceLast), c.taken)
        << c.from << " " << c.step << " " << c.sinceLast;
    EXPECT_FLOAT_EQ(s.scope->curentZoom, c.after);
    if (c.taken) {
      EXPECT_FLOAT_EQ(s.cam->fieldOfView(), 60 - c.after);
    }
  }
}

TEST(Scope, TextsAreZoomMinusThirtyEightToOneDecimalWithAnX) {
  struct Case {
    float zoom;
    const char* text;
  };
  // 41.25 gives 3.25, shown as 3.2, and 39.04 gives 1.04, shown without its zero decimal as 1x. 58
  // lies above MaxZoom yet prints 20x, so the text does not clamp.
  const Case cases[] = {{40, "2x"},       {40.5f, "2.5x"}, {44, "6x"},
                        {41.25f, "3.2x"}, {58, "20x"},     {39.04f, "1x"}};
  for (const Case& c : cases) {
    ScopeOnAWorld s;
    s.scope->curentZoom = c.zoom;
    s.scope->setZoomText();
    EXPECT_EQ(s.scope->zoomText->text(), c.text) << c.zoom;
  }
}

TEST(Scope, TheSliderSetsTheZoomAcrossTheRangeWithoutATimeGate) {
  ScopeOnAWorld s;
  // Halfway between 40 and 44 is 42, hence 4x and a field of view of 18. The three calls follow
  // each other with no time passing.
  EXPECT_EQ(s.scope->zoomInOrOutSlider(0.5f), "4x");
  EXPECT_FLOAT_EQ(s.cam->fieldOfView(), 18);
  EXPECT_EQ(s.scope->zoomInOrOutSlider(1), "6x");
  EXPECT_EQ(s.scope->zoomInOrOutSlider(0), "2x");
}

TEST(Scope, DistanceTextIsWholeMetres) {
  ScopeOnAWorld s;
  // Rounded to the nearest metre, not cut off.
  s.scope->setDistanceText(123.6f);
  EXPECT_EQ(s.scope->distanceText->text(), "124m");
  s.scope->setDistanceText(0);
  EXPECT_EQ(s.scope->distanceText->text(), "0m");
}

}  // namespace
