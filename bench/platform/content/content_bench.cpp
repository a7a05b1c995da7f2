// Cost of building content: a scene of 100 objects with referencing components, parsed from JSON
// text and built through the loader's passes, then activated.

#include <benchmark/benchmark.h>

#include "platform/content/json_file.h"
#include "platform/content/scene_builder.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {
struct Linked : ComponentT<Linked> {
  static constexpr std::string_view kTypeName = "BenchLinked";
  Ref<GameObject> other;
  float value = 1;
  std::vector<int> numbers;
  // These names are the keys that hundredObjects writes into the component's JSON, so the two must
  // change together.
  void visitFields(FieldVisitor& v) override { v("other", other)("value", value)("numbers", numbers); }
};

// Ten groups with nine items each make 10 + 90 = 100 objects, the number both benchmarks use to
// count items processed.
SceneBuilder hundredObjects() {
  SceneBuilder b("Bench");
  for (int i = 0; i < 10; ++i) {
    auto& root = b.object("Group" + std::to_string(i));
    for (int j = 0; j < 9; ++j) {
      // Links the items in a ring: n0 points to n1, and n89 to (89 + 1) % 90 = 0. All but the last
      // refer to an object declared later, so references cannot be resolved in a single pass in
      // order.
      int next = (i * 9 + j + 1) % 90;
      root.child("Item" + std::to_string(j))
          .id("n" + std::to_string(i * 9 + j))
          .position({float(j), 0, float(i)})
          .component<Linked>({{"other", SceneBuilder::ref("#n" + std::to_string(next))},
                              {"value", 2.5},
                              {"numbers", Json::array({1, 2, 3})}});
    }
  }
  return b;
}

void BM_ParseSceneText(benchmark::State& state) {
  // Made once, outside the loop, so that writing the text is not timed.
  std::string text = hundredObjects().toJson().dump(2);
  for (auto _ : state) benchmark::DoNotOptimize(parseContentJson(text, "bench.scene.json"));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ParseSceneText);

void BM_BuildScene(benchmark::State& state) {
  SceneBuilder b = hundredObjects();
  World world;
  for (auto _ : state) {
    Scene& s = b.build(world);
    // Emptying the world is kept off the clock; without it each iteration would leave another 100
    // objects behind.
    state.PauseTiming();
    for (GameObject* r : s.rootObjects()) world.destroy(*r);
    world.step(1.f / 60);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_BuildScene);
}  // namespace

BENCHMARK_MAIN();
