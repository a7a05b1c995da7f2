// 30 agents walking for 60 s of game time on a baked yard; baking the yard is measured beside it.

#include <benchmark/benchmark.h>

#include <random>

#include "platform/nav/nav_system.h"
#include "platform/scene/world.h"

namespace plat {
namespace {

NavGeometry yardGeometry() {
  NavGeometry g;
  // The slab is centred at -0.5 and 1 high, so its top is at y = 0; the boxes, centred at 1 and 2
  // high, stand on it.
  g.addBox({0, -0.5f, 0}, {100, 1, 100});
  // The fixed seed gives both benchmarks the same yard.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-45, 45), size(1, 6);
  for (int i = 0; i < 60; ++i) g.addBox({at(rng), 1, at(rng)}, {size(rng), 2, size(rng)});
  return g;
}

void BM_BakeYard(benchmark::State& state) {
  NavGeometry g = yardGeometry();
  for (auto _ : state) benchmark::DoNotOptimize(NavigationMesh::bake(g));
}
BENCHMARK(BM_BakeYard)->Unit(benchmark::kMillisecond);

void BM_ThirtyAgentsSixtySeconds(benchmark::State& state) {
  // Baked once and shared by all iterations, so the bake is not part of this time.
  auto mesh = NavigationMesh::bake(yardGeometry());
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    Scene& scene = world.createScene("Yard");
    NavSystem::of(world).setMesh(mesh);
    // Seeded anew in each iteration, so every fresh world starts with the same people in the same
    // places.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-45, 45);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 30; ++i) {
      GameObject& o = world.createObjectIn(scene, "Person");
      o.transform().setPosition({at(rng), 0, at(rng)});
      agents.push_back(&o.addComponent<NavAgent>());
    }
    state.ResumeTiming();
    for (int frame = 0; frame < 60 * 60; ++frame) {
      // Whoever has arrived gets a new random goal, which keeps the agents walking for the full
      // 3600 frames.
      for (NavAgent* a : agents)
        if (a->remainingDistance() <= a->stoppingDistance()) a->setDestination({at(rng), 0, at(rng)});
      world.step(1.f / 60);
    }
  }
  // One item is one agent for one frame: 30 * 3600 = 108000 an iteration.
  state.SetItemsProcessed(state.iterations() * 30 * 3600);
}
BENCHMARK(BM_ThirtyAgentsSixtySeconds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plat

BENCHMARK_MAIN();
