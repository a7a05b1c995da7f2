// The start scene's windows read on a landscape phone: on the 16:9 reference, a wide phone and a
// small screen, every control and text of each window lies on the screen, and no two controls of
// a window overlap, hidden ones included (they show later without another layout pass).

#include <gtest/gtest.h>

#include "platform/ui/selectable.h"
#include "tests/game/startup/start_rig.h"

using startup_testing::StartRig;

namespace {

plat::Rect screenRect(const plat::RectTransform& r) {
  auto c = r.worldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool overlap(const plat::Rect& a, const plat::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

void showAll(plat::GameObject& o) {
  o.setActive(true);
  for (int i = 0; i < o.transform().childCount(); ++i) showAll(o.transform().child(i).object());
}

}  // namespace

TEST(StartLayout, EveryWindowFitsTheScreenWithoutOverlappingControls) {
  for (plat::Vec2 screen : {plat::Vec2{1920, 1080}, plat::Vec2{2340, 1080}, plat::Vec2{1280, 720}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
    plat::headless::EngineConfig config;
    config.screenSize = screen;
    StartRig rig(config);
    rig.start();
    plat::World& world = rig.engine.world();
    plat::GameObject* canvasObject = rig.find("**/SafeAreaCanvas(Clone)");
    ASSERT_NE(canvasObject, nullptr);
    canvasObject->getComponent<plat::Canvas>()->fitToScreen(screen);
    plat::GameObject* panel = rig.runner().canvasBackground.get();
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"StartScreen", "LoginScreen", "NameEntryScreen", "DifficultyScreen",
                             "ConnectionErrorWindow", "SignInFailureWindow"}) {
      SCOPED_TRACE(name);
      plat::GameObject& window = world.instantiate(*rig.content->findTemplateRoot(name), &panel->transform());
      showAll(window);
      canvasObject->getComponent<plat::RectTransform>()->applyLayout();
      std::vector<std::pair<std::string, plat::Rect>> controls;
      std::function<void(plat::GameObject&)> visit = [&](plat::GameObject& o) {
        auto* rt = o.getComponent<plat::RectTransform>();
        if (rt && (o.getComponent<plat::Selectable>() || o.getComponent<plat::Text>())) {
          plat::Rect r = screenRect(*rt);
          EXPECT_GE(r.x, -0.5f) << o.name();
          EXPECT_GE(r.y, -0.5f) << o.name();
          EXPECT_LE(r.xMax(), screen.x + 0.5f) << o.name();
          EXPECT_LE(r.yMax(), screen.y + 0.5f) << o.name();
          EXPECT_GT(r.width, 0) << o.name();
          // Controls side by side; the difficulty group's buttons are its own.
          if (o.getComponent<plat::Selectable>()) controls.emplace_back(o.name(), r);
        }
        for (int i = 0; i < o.transform().childCount(); ++i) visit(o.transform().child(i).object());
      };
      visit(window);
      for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(overlap(controls[i].second, controls[j].second))
              << controls[i].first << " and " << controls[j].first;
      world.destroy(window);
    }
  }
}
