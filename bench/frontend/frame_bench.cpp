// The window's cost per frame: building the interface draw list (no display needed), and a whole
// drawn frame of a small world in a hidden window (needs a display; under Xvfb with Mesa's
// software renderer it is a regression guard, not a measure of a GPU).

#include <benchmark/benchmark.h>

#include "frontend/window.h"
#include "platform/headless/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

using namespace plat;

namespace {

// A canvas of rows, each an image button with a label: a hub screen's worth of interface.
void buildInterface(World& world, Scene& scene, int rows) {
  GameObject& canvas = world.createObjectIn(scene, "Canvas");
  canvas.addComponent<RectTransform>();
  canvas.addComponent<Canvas>();
  for (int i = 0; i < rows; ++i) {
    GameObject& row = world.createObject("Row " + std::to_string(i), &canvas.transform());
    auto& rt = row.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setSizeDelta({300, 40});
    rt.setAnchoredPosition({200.f + float(i % 4) * 320, 40.f + float(i / 4) * 45});
    row.addComponent<Image>();
    row.addComponent<Button>();
    GameObject& label = world.createObject("Label", &row.transform());
    label.addComponent<RectTransform>().setAnchors({0, 0}, {1, 1});
    label.addComponent<Text>().setText("Mission " + std::to_string(i));
  }
}

void BM_UiDrawListBuild(benchmark::State& state) {
  headless::Engine engine;
  Scene& scene = engine.world().createScene("Bench");
  buildInterface(engine.world(), scene, int(state.range(0)));
  engine.step();
  frontend::UiDrawList list;
  for (auto _ : state) {
    list.build(engine.world());
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = double(list.items().size());
}
BENCHMARK(BM_UiDrawListBuild)->Arg(20)->Arg(200);

void BM_WindowFrame(benchmark::State& state) {
  if (!frontend::displayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  headless::Engine engine;
  World& world = engine.world();
  Scene& scene = world.createScene("Bench");
  GameObject& cam = world.createObjectIn(scene, "Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 5, -30});
  cam.addComponent<Camera>();
  world.createObjectIn(scene, "Sun").addComponent<Light>();
  Material material("Grey");
  const char* meshes[] = {"Cube", "Sphere", "Capsule", "Cylinder"};
  for (int i = 0; i < int(state.range(0)); ++i) {
    GameObject& o = world.createObjectIn(scene, "Thing");
    o.transform().setPosition({float(i % 20) * 2 - 20, 0, float(i / 20) * 2});
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = meshes[i % 4];
    r.setSharedMaterial(&material);
  }
  buildInterface(world, scene, 20);
  frontend::Window window(world, {.width = 640, .height = 360, .vsync = false, .hidden = true});
  std::string error;
  if (!window.open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.step();
  for (auto _ : state) {
    window.pollEvents();
    window.drawFrame(1.f / 60);
  }
  state.counters["draw calls"] = window.stats().drawCalls;
}
BENCHMARK(BM_WindowFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
