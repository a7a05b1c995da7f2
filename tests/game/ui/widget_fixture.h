#pragma once
// A world with a screen canvas of 1920 x 1080 pixels at reference resolution (scale 1), taps
// through the input driver and the user-interface event system, and a capture of error lines.

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/ui/ui_fixture.h"

namespace widget_test {

using namespace plat;

// The toolkit's fixture (world, canvas, input driver, box, step, tap) plus error capture, labels
// and drags.
struct WidgetFixture : ui_test::UiFixture {
  std::vector<std::string> errors;
  int sink = 0;

  void SetUp() override {
    UiFixture::SetUp();
    sink = Log::addSink([this](Log::Level level, std::string_view m) {
      if (level == Log::Level::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override { Log::removeSink(sink); }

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
  using UiFixture::tap;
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
