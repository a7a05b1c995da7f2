// Frames of the Mountain mission in a hidden 1280 x 720 window, in the wide view and through the
// scope: the world's draw calls and the time of a whole frame (engine step and drawing). Needs a
// display; under Xvfb with Mesa's software renderer the time is a regression guard only.

#include <benchmark/benchmark.h>

#include <memory>

#include "apps/sniper/components.h"
#include "apps/sniper/play_setup.h"
#include "frontend/window.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/ui/key_controls.h"

namespace {

struct Mountain {
  plat::headless::Engine engine{{.echoLog = false}};
  std::unique_ptr<frontend::Window> window;
  std::string error;

  bool start() {
    registerAllComponents();
    plat::Content& content = plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
    play::PlayOptions options;
    options.offer = play::parseOfferSpec("killTarget:Frank_Lee", error);
    if (!options.offer) return false;
    play::setUpMission(engine, options, "Mountain",
                       [&content](plat::World&, plat::Scene& s) { content.buildScene("Mountain", s); });
    window = std::make_unique<frontend::Window>(
        engine.world(),
        frontend::WindowConfig{.width = 1280, .height = 720, .vsync = false, .hidden = true, .audio = false});
    if (!window->open(error)) return false;
    engine.setFrameHook([this](float dt) {
      window->pollEvents();
      window->drawFrame(dt);
    });
    engine.runFor(4);  // past the rifle's opening
    return true;
  }
  // A tap of the scope key, as the window's input gives it.
  void toggleScope() {
    auto& keys = plat::KeyControls::of(engine.world());
    int row = plat::keyControlFor(plat::Key::Z);
    keys.press(row);
    engine.step();
    keys.release(row);
    engine.steps(30);
  }
  ~Mountain() { engine.setFrameHook(nullptr); }
};

void BM_MountainFrame(benchmark::State& state) {
  if (!frontend::displayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Mountain m;
  if (!m.start()) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  bool scoped = state.range(0) == 1;
  if (scoped) m.toggleScope();
  for (auto _ : state) m.engine.step();
  state.counters["draw calls"] = m.window->stats().drawCalls;
  state.counters["world draw calls"] = m.window->worldDrawCalls();
  state.SetLabel(scoped ? "scope view" : "wide view");
}
BENCHMARK(BM_MountainFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
