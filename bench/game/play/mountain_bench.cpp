// A headless Mountain mission: how many simulated seconds the game runs per second of wall time
// (people walking and looking, physics, navigation, animation, the runner and the view), and the
// memory the process holds after the map has loaded. This is the steady state: loading, the
// navigation bake and the first second are left out, and the rate is of wall time. The whole
// process from exec to exit is timed from outside (bench/platform/physics/README.md).

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "apps/sniper/components.h"
#include "apps/sniper/play_setup.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"

namespace {
double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}
}  // namespace

static void BM_MountainMission(benchmark::State& state) {
  registerAllComponents();
  plat::headless::Engine engine({.echoLog = false});
  plat::Content& content = plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
  play::PlayOptions options;
  std::string error;
  options.offer = play::parseOfferSpec("killTarget:Frank_Lee", error);
  play::setUpMission(engine, options, "Mountain",
                     [&content](plat::World&, plat::Scene& s) { content.buildScene("Mountain", s); });
  engine.runFor(1);  // everyone started
  state.counters["rss_mb_after_load"] = residentMegabytes();
  const double simulated = 10;  // per iteration
  for (auto _ : state) engine.runFor(simulated);
  state.counters["simulated_s_per_wall_s"] =
      benchmark::Counter(simulated * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MountainMission)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_MAIN();
