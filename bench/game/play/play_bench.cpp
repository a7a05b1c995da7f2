// Game logic per frame on a map with 27 people walking their routes and checking sight, headless.

#include <benchmark/benchmark.h>

#include "apps/sniper/play_setup.h"
#include "game/mission/game_runner.h"
#include "game/targets/person_template.h"
#include "game/targets/target2.h"
#include "platform/core/random.h"
#include "tests/game/mission/mini_map/mini_map_setup.h"

namespace {

// Times single engine steps; building the map and the first two seconds of play stay outside the
// measured loop.
void PeopleWalkingAndLooking(benchmark::State& state) {
  plat::headless::Engine engine;
  // Seeded before the map is set up, so that random draws made from here on start from the same
  // state in each run.
  plat::Random::seed(3);
  std::string err;
  play::PlayOptions o;
  o.offer = play::parseOfferSpec("getXPoints:1400,bodyguards:14", err);
  play::setUpMiniMap(engine, o);
  plat::World& w = engine.world();
  // 22 more people on two-point routes across the map: 27 in all.
  auto* runner = w.findObjectOfType<GameRunner>();
  for (int i = 0; i < 22; ++i) {
    // Two rows of eleven: i = 12 is column 1 of row 1, which gives x = -24 and z = 50.
    float x = -30 + float(i % 11) * 6, z = 20 + float(i / 11) * 30;
    auto& a = w.createObjectIn(*w.findScene("MiniMap"), "P" + std::to_string(i) + "a");
    a.transform().setPosition({x, 0, z});
    auto& b = w.createObjectIn(*w.findScene("MiniMap"), "P" + std::to_string(i) + "b");
    b.transform().setPosition({x + 3, 0, z + 8});
    auto& p = w.instantiate(people::personTemplate(w));
    p.transform().setPosition({x, 0, z});
    auto& t = *p.getComponent<Target2>();
    // Odd numbers become bodyguards and even ones civilians, eleven of each.
    t.targStatusInGame = i % 2 ? targetStat::targetPosition::bodyguard : targetStat::targetPosition::civilian;
    t.gameRunner = runner;
    // The stops lie 3 apart in x and 8 in z, about 8.5 units of walking each way.
    t.pointsToVisit = {Stops(a, 4, Stops::onReachPintAnimation::Nothing),
                       Stops(b, 4, Stops::onReachPintAnimation::Sit)};
  }
  engine.runFor(2);
  for (auto _ : state) engine.step();
  state.counters["people"] = double(w.findObjectsOfType<Target2>().size());
}
BENCHMARK(PeopleWalkingAndLooking)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
