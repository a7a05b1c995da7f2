/*
 * Checks where rect transforms, canvases and vertical layout groups end up on the screen. The
 * tests set anchors, pivot, size delta and position on objects in the fixture's world, then
 * compare the resulting corners or sizes with numbers worked out by hand. World corners can be
 * read as pixels because the fixture's canvas has scale 1; corner 0 is taken as the bottom left
 * and corner 2 as the top right, with y growing upward. Plain rects are measured straight after
 * their setters, while the layout group needs a world step first.
 */
#include "platform/ui/layout_group.h"
#include "ui_fixture.h"

using namespace plat;
using namespace plat::ui_test;

using LayoutTest = UiFixture;

// Anchors are fractions of the parent, the size delta is added to the span between them, and the
// position moves the pivot away from the anchor point. In the second case the right edge is 1920 -
// 10 = 1910, so x is 1910 - 200 = 1710. In the fourth the span of 1920 shrinks by 100 to 1820,
// which leaves 50 on either side.
TEST_F(LayoutTest, AnchorsPivotAndSizePlaceRectsInScreenPixels) {
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;  // expected x, y, width, height in pixels
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {40, 20}, {80, 40, 40, 20}},
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1710, 970, 200, 100}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -80}, {50, 40, 1820, 1000}},
      {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {300, 60}, {810, 30, 300, 60}},
  };
  for (const auto& c : cases) {
    GameObject& o = world.createObject("R", &canvasObject->transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors(c.anchorMin, c.anchorMax);
    rt.setPivot(c.pivot);
    rt.setSizeDelta(c.sizeDelta);
    rt.setAnchoredPosition(c.position);
    auto corners = rt.worldCorners();
    // Taking width and height from opposite corners works because no case rotates its rect.
    Rect got{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    EXPECT_NEAR(got.x, c.screen.x, 1e-3);
    EXPECT_NEAR(got.y, c.screen.y, 1e-3);
    EXPECT_NEAR(got.width, c.screen.width, 1e-3);
    EXPECT_NEAR(got.height, c.screen.height, 1e-3);
    world.destroy(o);
  }
}

// Match 0 follows the width (3840 / 1920 = 2, 960 / 1920 = 0.5) and match 1 the height (1080 /
// 1080 = 1).
TEST_F(LayoutTest, ACanvasScalesFromItsReferenceResolution) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1920, 1080, 0.5f, 1}, {3840, 2160, 0.f, 2}, {960, 1080, 0.f, 0.5f}, {960, 1080, 1.f, 1}};
  for (const auto& c : cases) {
    Screen::setSize(c.w, c.h);
    GameObject& o = world.createObjectIn(scene, "Scaled");
    o.addComponent<RectTransform>();
    auto& canvas = o.addComponent<Canvas>();
    canvas.matchWidthOrHeight = c.match;
    canvas.fitToScreen({1, 1});  // force a refit with the new match
    canvas.fitToScreen({float(c.w), float(c.h)});
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5);
    // Canvas size is in units before scaling: 960 pixels at scale 0.5 are 1920 units, and the
    // product gives the pixels back.
    EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), c.w, 1e-2);
    world.destroy(o);
  }
}

TEST_F(LayoutTest, SafeAreaAnchorsKeepAPanelInsideTheSafeRectangle) {
  // Anchors = safe rectangle / canvas size in pixels, as the loading screen and the hub set them.
  Screen::setSafeArea({80, 0, 1760, 1030});
  Rect safe = Screen::safeArea();
  GameObject& panel = world.createObject("SafePanel", &canvasObject->transform());
  auto& rt = panel.addComponent<RectTransform>();
  // With no size delta the panel is exactly its anchor span, here x from 80 to 1840 and y from 0
  // to 1030.
  rt.setSizeDelta({0, 0});
  rt.setAnchors({safe.x / 1920, safe.y / 1080}, {safe.xMax() / 1920, safe.yMax() / 1080});
  GameObject& corner = box("TopRight", {0, 0}, {10, 10}, &panel);
  auto& crt = *corner.getComponent<RectTransform>();
  // box() anchors to the bottom left. Anchor and pivot both at (1, 1) with no offset put the
  // child's top right corner on the panel's.
  crt.setAnchors({1, 1}, {1, 1});
  crt.setPivot({1, 1});
  crt.setAnchoredPosition({0, 0});
  Vec3 topRight = crt.worldCorners()[2];
  EXPECT_NEAR(topRight.x, 1840, 1e-3);
  EXPECT_NEAR(topRight.y, 1030, 1e-3);
}

TEST_F(LayoutTest, LocalPositionAndRotationAboutTheScreenAxis) {
  GameObject& arrow = box("Arrow", {960, 540}, {100, 20});
  auto& rt = *arrow.getComponent<RectTransform>();
  rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.setLocalPosition({450, 0});
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{450, 0}));
  EXPECT_EQ(arrow.transform().localPosition().x, 450);
  arrow.transform().setLocalEulerAngles({0, 0, 90});
  // Rotated a quarter turn, the 100-wide box now spans 100 pixels upward.
  EXPECT_TRUE(rt.contains({960 + 450, 540 + 45}));
  // The turned box reaches just 10 pixels to either side of its centre, so this point, inside
  // before the turn, is now outside.
  EXPECT_FALSE(rt.contains({960 + 450 + 45, 540}));
}

TEST_F(LayoutTest, AVerticalGroupStacksActiveRowsFromTheTopAndFitsItsHeight) {
  GameObject& list = world.createObject("List", &canvasObject->transform());
  auto& listRect = list.addComponent<RectTransform>();
  listRect.setAnchors({0, 1}, {1, 1});
  // The pivot on the top edge keeps that edge at y = 1080 when the height changes, so the list
  // grows downward.
  listRect.setPivot({0.5f, 1});
  listRect.setSizeDelta({-20, 10});  // 1900 wide, at the canvas's top edge
  auto& group = list.addComponent<VerticalLayoutGroup>();
  group.spacing = 4;
  group.paddingTop = 10;
  group.paddingBottom = 6;
  group.paddingLeft = 30;
  group.paddingRight = 10;
  std::vector<RectTransform*> rows;
  for (float h : {60.f, 40.f, 50.f}) {
    GameObject& row = world.createObject("Row", &list.transform());
    auto& rt = row.addComponent<RectTransform>();
    // The group keeps the row's height but replaces the width of 300 with the list's inner width,
    // 1900 - 30 - 10 = 1860.
    rt.setSizeDelta({300, h});  // centred where it was made
    rows.push_back(&rt);
  }
  rows[1]->object().setActive(false);  // a hidden row takes no place
  world.step(1.f / 60);
  // Screen pixels: the canvas is 1920 x 1080, the list's top at y = 1080.
  auto box = [](RectTransform& rt) {
    // This local box hides the fixture's box() and measures a rect instead of making one.
    auto c = rt.worldCorners();
    return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  // Rows start at x = 10 + 30 = 40, the list's left edge plus its padding. The empty middle entry
  // stands for the hidden row and is not compared.
  const Rect expected[] = {{40, 1080 - 10 - 60, 1860, 60}, {}, {40, 1080 - 10 - 60 - 4 - 50, 1860, 50}};
  for (int i : {0, 2}) {
    Rect got = box(*rows[std::size_t(i)]);
    EXPECT_NEAR(got.x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(got.y, expected[i].y, 1e-3) << i;
    EXPECT_NEAR(got.width, expected[i].width, 1e-3) << i;
    EXPECT_NEAR(got.height, expected[i].height, 1e-3) << i;
  }
  // Two visible rows have one gap between them: 130 in all, replacing the starting height of 10.
  // With three rows it is two gaps and 174.
  EXPECT_NEAR(listRect.size().y, 10 + 60 + 4 + 50 + 6, 1e-3);
  // A row shown again between frames takes its place in order on the next frame.
  rows[1]->object().setActive(true);
  world.step(1.f / 60);
  EXPECT_NEAR(box(*rows[1]).y, 1080 - 10 - 60 - 4 - 40, 1e-3);
  EXPECT_NEAR(box(*rows[2]).y, 1080 - 10 - 60 - 4 - 40 - 4 - 50, 1e-3);
  EXPECT_NEAR(listRect.size().y, 10 + 60 + 4 + 40 + 4 + 50 + 6, 1e-3);
}
