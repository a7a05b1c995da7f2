// Ray casts against a map-sized scene and physics steps with many body rigs. The one-box cast is
// the baseline the map cast is read against.

#include <benchmark/benchmark.h>

#include <random>

#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/world.h"

namespace plat {
namespace {

constexpr int kCastsPerIteration = 10000;

struct Map {
  World world{WorldConfig{0.02f}};
  Scene& scene = world.createScene("Map");
  std::mt19937 rng{42};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  BoxCollider& box(Vec3 pos, Vec3 size, float yaw, bool trigger = false, Transform* parent = nullptr) {
    GameObject& o = parent ? world.createObject("Box", parent) : world.createObjectIn(scene, "Box");
    o.transform().setPosition(pos);
    o.transform().setRotation(Quat::euler(0, yaw, 0));
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }

  // A person: an outer trigger box and six body-part colliders on one root.
  GameObject& rig(Vec3 pos, bool dynamic) {
    GameObject& root = world.createObjectIn(scene, "Person");
    root.transform().setPosition(pos);
    auto& rb = root.addComponent<Rigidbody>();
    rb.setKinematic(!dynamic);
    auto part = [&](Vec3 at, Vec3 size) { box(pos + at, size, 0, false, &root.transform()); };
    part({0, 1.5f, 0}, {0.35f, 0.6f, 0.25f});    // body
    part({0, 1.95f, 0}, {0.25f, 0.25f, 0.25f});  // head
    part({-0.3f, 1.4f, 0}, {0.12f, 0.6f, 0.12f});
    part({0.3f, 1.4f, 0}, {0.12f, 0.6f, 0.12f});
    part({-0.12f, 0.6f, 0}, {0.15f, 0.9f, 0.15f});
    part({0.12f, 0.6f, 0}, {0.15f, 0.9f, 0.15f});
    if (!dynamic) box(pos + Vec3{0, 1, 0}, {1, 2.2f, 1}, 0, true, &root.transform());
    return root;
  }

  // Ground, 2000 buildings and walls over 600 x 600 m, and 200 people.
  void buildMap() {
    box({0, -0.5f, 0}, {600, 1, 600}, 0);
    for (int i = 0; i < 2000; ++i)
      box({uniform(-290, 290), uniform(0, 10), uniform(-290, 290)},
          {uniform(1, 15), uniform(1, 20), uniform(0.3f, 15)}, uniform(0, 360));
    for (int i = 0; i < 200; ++i) rig({uniform(-280, 280), 0, uniform(-280, 280)}, false);
  }
};

void castMany(benchmark::State& state, Map& map) {
  std::vector<Ray> rays;
  for (int i = 0; i < kCastsPerIteration; ++i) {
    Vec3 o{map.uniform(-250, 250), map.uniform(1, 5), map.uniform(-250, 250)};
    Vec3 d = Vec3{map.uniform(-1, 1), map.uniform(-0.2f, 0.05f), map.uniform(-1, 1)}.normalized();
    rays.push_back({o, d});
  }
  map.world.step(0.02f);
  for (auto _ : state) {
    int hits = 0;
    for (const Ray& r : rays) hits += Physics::raycast(r).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kCastsPerIteration);
  // Seconds per cast (printed with an SI prefix, "u" for microseconds).
  state.counters["per_cast"] =
      benchmark::Counter(double(kCastsPerIteration),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RaycastOneBox(benchmark::State& state) {
  Map map;
  map.box({0, -0.5f, 0}, {600, 1, 600}, 0);
  castMany(state, map);
}
BENCHMARK(BM_RaycastOneBox)->Unit(benchmark::kMillisecond);

void BM_RaycastMap(benchmark::State& state) {
  Map map;
  map.buildMap();
  castMany(state, map);
}
BENCHMARK(BM_RaycastMap)->Unit(benchmark::kMillisecond);

// 27 people with six colliders each: walking (kinematic, moved every step, with their trigger
// boxes against a few volumes) or falling (dynamic, landing on the ground).
void BM_PhysicsStepRigs(benchmark::State& state) {
  bool dynamic = state.range(0) != 0;
  Map map;
  map.box({0, -0.5f, 0}, {200, 1, 200}, 0);
  for (int i = 0; i < 6; ++i) map.box({float(i) * 6 - 15, 1, 0}, {4, 3, 30}, 0, true);
  std::vector<GameObject*> rigs;
  for (int i = 0; i < 27; ++i)
    rigs.push_back(&map.rig({float(i % 9) * 3 - 12, dynamic ? 2.f : 0.f, float(i / 9) * 3 - 3}, dynamic));
  for (auto _ : state) {
    if (!dynamic)
      for (auto* r : rigs) r->transform().translate({0.02f, 0, 0.01f});
    map.world.step(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepRigs)->Arg(0)->Arg(1)->ArgNames({"dynamic"})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plat

BENCHMARK_MAIN();
