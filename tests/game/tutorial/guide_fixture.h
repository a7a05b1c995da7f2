#pragma once
// The tutorial in the shipped hub scene with its real stations, board and screens, signed in as a
// fresh guest on the real game server. Fingers go through the input driver, so a window or dialog
// over a control really takes the touch.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/tutorial/guide.h"
#include "game/ui/widget_tree.h"
#include "platform/input/input_driver.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "tests/game/hub/hub_fixture.h"

namespace guide_testing {

using namespace plat;

class GuideTest : public hub_testing::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    withTutorial = true;
    signInGuest();
  }

  // The hub scene started and its loading screen ended.
  void open(const std::function<void(MainGameRuner&)>& beforeStart = {}) {
    hub = &openHub(true, beforeStart);
    guide = world().findByPath("Guide")->getComponent<Guide>();
    cam = CameraControlMain::self();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(cam, nullptr);
  }

  GameObject& safe() { return *world().findByPath("MainCanvas/SafeScreenArea"); }
  // The first object of that name on the hub's safe canvas, nullptr when none.
  GameObject* onCanvas(std::string_view name) { return widgets::findChild(safe(), name); }
  std::string textOf(std::string_view window, std::string_view child) {
    GameObject* w = onCanvas(window);
    auto* t = w ? widgets::findChildComponent<Text>(*w, child) : nullptr;
    return t ? t->text() : "<none>";
  }
  // The passive message shown with the current step ("" when none is on screen).
  std::string message() {
    GameObject* w = onCanvas("InfoWindow(Clone)");
    GameObject* full = w ? widgets::findChild(*w, "InfoTextFull") : nullptr;
    return full && full->activeInHierarchy() ? full->getComponent<Text>()->text() : "";
  }
  // The control the arrow points at, "" when no arrow is shown.
  std::string arrowOn() {
    GameObject* a = guide->arrowOnScreen.get();
    return a && a->parentObject() ? a->parentObject()->name() : "";
  }
  std::string boxOn() {
    GameObject* b = guide->cubeOnScreen.get();
    return b && b->parentObject() ? b->parentObject()->name() : "";
  }

  static Vec2 centreOf(const GameObject& o) {
    auto c = o.getComponent<RectTransform>()->worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A finger's tap on a control; false when something else on screen takes the touch.
  bool tap(GameObject& control) {
    Vec2 p = centreOf(control);
    Graphic* hit = UiSystem::of(world()).hitTest(p);
    bool reaches =
        hit && (hit->object().transform().isChildOf(control.transform()) || &hit->object() == &control);
    InputDriver input(world());
    input.touchDown(0, p);
    engine.step();
    input.touchUp(0, p);
    engine.step();
    return reaches;
  }
  bool tap(std::string_view name) {
    GameObject* o = onCanvas(name);
    EXPECT_NE(o, nullptr) << name;
    return o && tap(*o);
  }
  // The garage camera turned towards the station (as the player's drag would), then a finger's
  // tap where the station's collider centre shows.
  void tapStation(std::string_view station) {
    GameObject* o = world().findByPath(station);
    auto* box = o->getComponent<BoxCollider>();
    Vec3 d = o->transform().position() - cam->transform().position();
    cam->transform().setEulerAngles({10, std::atan2(d.x, d.z) * 180 / 3.14159265f, 0});
    Vec3 p = cam->getComponent<Camera>()->worldToScreenPoint(o->transform().transformPoint(box->center()));
    InputDriver input(world());
    input.touchDown(0, {p.x, p.y});
    engine.step();
    input.touchUp(0, {p.x, p.y});
    engine.step();
  }
  void drag(Vec2 from, Vec2 to) {
    InputDriver input(world());
    input.touchDown(0, from);
    engine.step();
    for (int i = 1; i <= 5; ++i) {
      input.touchMove(0, Vec2::lerp(from, to, float(i) / 5));
      engine.step();
    }
    input.touchUp(0, to);
    engine.step();
    engine.step();
  }
  float yaw() { return cam->transform().eulerAngles().y; }
  void wait(double seconds) {
    double until = world().clock().time + seconds;
    while (world().clock().time < until) engine.step();
  }

  // A panel of plain buttons on the safe canvas, at the given places.
  GameObject& fixtureScreen(const std::string& name,
                            const std::vector<std::pair<std::string, Vec2>>& buttons) {
    GameObject& panel = world().createObject(name, &safe().transform());
    auto& rt = panel.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    rt.setSizeDelta({0, 0});
    for (const auto& [button, at] : buttons) {
      GameObject& o = world().createObject(button, &panel.transform());
      auto& r = o.addComponent<RectTransform>();
      r.setAnchors({0, 0}, {0, 0});
      r.setSizeDelta({240, 90});
      r.setAnchoredPosition(at);
      o.addComponent<Image>();
      o.addComponent<Button>();
    }
    engine.step();
    return panel;
  }
  void pressBack() {
    GameObject* back = world().findByPath("MainCanvas/SafeScreenArea/MainPanel/BackButton");
    ASSERT_TRUE(back->activeInHierarchy());
    ASSERT_TRUE(tap(*back));
  }

  // Through the privacy window, the welcome and the drag, to the first station's box.
  void passTheIntroduction() {
    ASSERT_TRUE(tap("OKButton"));
    wait(Guide::kUnlockDelay + 0.1);
    ASSERT_TRUE(tap("OkBt"));
    wait(Guide::kUnlockDelay + 0.1);
    drag({900, 500}, {1200, 500});
    ASSERT_EQ(boxOn(), "BenchWeaponCreft");
  }

  MainGameRuner* hub = nullptr;
  Guide* guide = nullptr;
  CameraControlMain* cam = nullptr;
};

}  // namespace guide_testing
