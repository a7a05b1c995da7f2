#pragma once
// A world with a screen canvas of 1920 x 1080 pixels at reference resolution (scale 1).

#include <gtest/gtest.h>

#include "platform/input/input_driver.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace plat::ui_test {

struct UiFixture : testing::Test {
  World world;
  Scene& scene = world.createScene("Test");
  InputDriver input{world};
  GameObject* canvasObject = nullptr;

  void SetUp() override {
    Screen::setSize(1920, 1080);
    Screen::resetSafeArea();
    canvasObject = &world.createObjectIn(scene, "Canvas");
    canvasObject->addComponent<RectTransform>();
    canvasObject->addComponent<Canvas>();
  }

  // A rect child with its centre at `center` (canvas pixels from the bottom left) and a size.
  GameObject& box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = world.createObject(name, &(parent ? parent : canvasObject)->transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(center);
    o.addComponent<Image>();
    return o;
  }
  Button& button(const std::string& name, Vec2 center, Vec2 size, int& clicks, GameObject* parent = nullptr) {
    auto& b = box(name, center, size, parent).addComponent<Button>();
    b.onClick.add([&clicks] { ++clicks; });
    return b;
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
};

}  // namespace plat::ui_test
