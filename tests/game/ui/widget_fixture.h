#pragma once
// A world with a screen canvas of 1920 x 1080 pixels at reference resolution (scale 1), taps
// through the input driver and the user-interface event system, and a capture of error lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input_driver.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace widget_test {

using namespace plat;

struct WidgetFixture : testing::Test {
  World world;
  Scene& scene = world.createScene("Test");
  InputDriver input{world};
  GameObject* canvasObject = nullptr;
  std::vector<std::string> errors;
  int sink = 0;

  void SetUp() override {
    Screen::setSize(1920, 1080);
    Screen::resetSafeArea();
    canvasObject = &world.createObjectIn(scene, "Canvas");
    canvasObject->addComponent<RectTransform>();
    canvasObject->addComponent<Canvas>();
    sink = Log::addSink([this](Log::Level level, std::string_view m) {
      if (level == Log::Level::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override { Log::removeSink(sink); }

  // A rect child with its centre at `center` (parent units from the parent's bottom left) and a
  // size, carrying an image.
  GameObject& box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = world.createObject(name, &(parent ? parent : canvasObject)->transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(center);
    o.addComponent<Image>();
    return o;
  }
  // A text child filling its parent, not catching taps.
  Text& label(const std::string& name, GameObject& parent, const std::string& text = "") {
    GameObject& o = world.createObject(name, &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    rt.setSizeDelta({0, 0});
    auto& t = o.addComponent<Text>();
    t.raycastTarget = false;
    t.setText(text);
    return t;
  }
  // The screen point at the centre of an element.
  static Vec2 centerOf(const GameObject& o) {
    auto c = o.getComponent<RectTransform>()->worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.step(1.f / 60);
  }
  void tap(Vec2 p) {
    input.touchDown(0, p);
    step();
    input.touchUp(0, p);
    step();
  }
  void tap(const GameObject& o) { tap(centerOf(o)); }
  void drag(Vec2 from, Vec2 to, int moves) {
    input.touchDown(0, from);
    step();
    for (int i = 1; i <= moves; ++i) {
      input.touchMove(0, from + (to - from) * (float(i) / float(moves)));
      step();
    }
    input.touchUp(0, to);
    step();
  }
};

}  // namespace widget_test
