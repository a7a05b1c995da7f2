// Costs of the frame loop's core: resuming routines, copying templates, stepping idle components.
// Each benchmark reports items per second; compare runs of the same binary.

#include <benchmark/benchmark.h>

#include "platform/scene/world.h"

using namespace plat;

namespace {
struct Idle : ComponentT<Idle> {
  static constexpr std::string_view kTypeName = "Idle";
  int ticks = 0;
  void update() override { ++ticks; }
};

struct Linked : ComponentT<Linked> {
  static constexpr std::string_view kTypeName = "Linked";
  Ref<GameObject> other;
  float value = 1;
  void visitFields(FieldVisitor& v) override { v("other", other)("value", value); }
};

Routine forever(int& counter) {
  for (;;) {
    co_await nextFrame();
    ++counter;
  }
}
}  // namespace

// One routine resumption per item.
static void BM_RoutineResume(benchmark::State& state) {
  World world;
  Scene& scene = world.createScene("Bench");
  Idle& owner = world.createObjectIn(scene, "Owner").addComponent<Idle>();
  int counter = 0;
  const int routines = int(state.range(0));
  for (int i = 0; i < routines; ++i) owner.startRoutine(forever(counter));
  for (auto _ : state) world.step(1.f / 60);
  state.SetItemsProcessed(state.iterations() * routines);
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000);

// One copy of a 20-object template (with references between its parts) per item.
static void BM_Instantiate20(benchmark::State& state) {
  World world;
  Scene& scene = world.createScene("Bench");
  GameObject& tmpl = world.createTemplate("Person");
  GameObject* last = &tmpl;
  for (int i = 0; i < 19; ++i) {
    GameObject& part = world.createObject("Part" + std::to_string(i), &last->transform());
    part.addComponent<Linked>().other = Ref<GameObject>(tmpl);
    if (i % 4 == 3) last = &part;
  }
  for (auto _ : state) {
    GameObject& copy = world.instantiate(tmpl);
    benchmark::DoNotOptimize(&copy);
    world.destroy(copy);
    world.step(0);  // frees it
  }
  (void)scene;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate20);

// One frame of a world with 1000 components that only count their updates.
static void BM_Step1000Idle(benchmark::State& state) {
  World world;
  Scene& scene = world.createScene("Bench");
  for (int i = 0; i < 1000; ++i) world.createObjectIn(scene, "O").addComponent<Idle>();
  for (auto _ : state) world.step(1.f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Step1000Idle);

BENCHMARK_MAIN();
