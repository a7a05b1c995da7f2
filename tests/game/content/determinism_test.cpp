// A fixed seed and script give the same world: every object's place and turn and the engine's log
// hash the same in two runs of Mountain in one process, and differently for another seed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/sniper/components.h"
#include "apps/sniper/play_setup.h"
#include "game/profile/static_value.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"

namespace {

std::string playMountain(std::uint64_t seed) {
  StaticValue::reset();
  registerAllComponents();
  plat::headless::EngineConfig config;
  config.seed = seed;
  plat::headless::Engine engine(config);
  plat::Content& content = plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
  play::PlayOptions options;
  std::string error;
  options.offer = play::parseOfferSpec("killTarget:Frank_Lee", error);
  EXPECT_TRUE(options.offer) << error;
  play::setUpMission(engine, options, "Mountain",
                     [&content](plat::World&, plat::Scene& s) { content.buildScene("Mountain", s); });
  plat::headless::ScriptDriver driver(engine);
  play::addPlayCommands(driver, engine);
  std::ifstream script(std::string(SNIPER_REPO_CONTENT) + "/scripts/determinism.txt");
  std::ostringstream out;
  EXPECT_EQ(driver.run(script, out), 0) << out.str();
  StaticValue::reset();
  // The hash command's answer: "ok " and sixteen hex digits.
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (line.size() == 19 && line.starts_with("ok ") &&
        line.find_first_not_of("0123456789abcdef", 3) == std::string::npos)
      return line;
  return "no hash in: " + out.str();
}

TEST(Determinism, OneSeedGivesOneWorldAndAnotherSeedAnother) {
  std::string first = playMountain(7);
  std::string second = playMountain(7);
  ASSERT_TRUE(first.starts_with("ok ")) << first;
  EXPECT_EQ(first, second);
  EXPECT_NE(playMountain(8), first);
}

}  // namespace
