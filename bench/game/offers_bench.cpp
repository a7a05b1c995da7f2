// The board's 1000 offers drawn by the literal rejection sampler and by the fast band sampler.
// The fast case reports its speed-up over the literal one measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>

#include "game/mission/mission_creator_script.h"
#include "platform/core/random.h"

namespace {

double secondsFor(MissionCreatorScript::Sampler sampler, int rounds) {
  MissionCreatorScript creator;
  creator.sampler = sampler;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(creator.setMissions());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_OffersLiteral(benchmark::State& state) {
  plat::Random::seed(1);
  MissionCreatorScript creator;
  creator.sampler = MissionCreatorScript::Sampler::literal;
  for (auto _ : state) benchmark::DoNotOptimize(creator.setMissions());
}

void BM_OffersFast(benchmark::State& state) {
  plat::Random::seed(1);
  MissionCreatorScript creator;
  creator.sampler = MissionCreatorScript::Sampler::fast;
  for (auto _ : state) benchmark::DoNotOptimize(creator.setMissions());
  // The baseline, measured here so the ratio compares like with like.
  plat::Random::seed(2);
  double literal = secondsFor(MissionCreatorScript::Sampler::literal, 5);
  double fast = secondsFor(MissionCreatorScript::Sampler::fast, 50);
  state.counters["literal_over_fast"] = literal / fast;
}

}  // namespace

BENCHMARK(BM_OffersLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffersFast)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
