// The game program. Without a display (or with --headless) it runs on the headless engine.

#include <iostream>
#include <string>
#include <vector>

#include "options.h"
#include "platform/core/random.h"
#include "platform/headless/engine.h"
#include "smoke_scene.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseOptions(args, error);
  if (!options) {
    std::cerr << "sniper: " << error << "\n" << usage();
    return 2;
  }
  if (!options->command.empty()) {
    std::cerr << "sniper: unknown command " << options->command << "\n" << usage();
    return 2;
  }
  plat::headless::EngineConfig config;
  config.frameTime = options->dt;
  config.seed = options->seed.value_or(1);
  config.echoLog = true;
  if (!options->dataFolder.empty()) config.dataFolder = options->dataFolder;
  plat::headless::Engine engine(config);
  if (!options->seed) plat::Random::seedFromDevice();
  runSmokeScene(engine, options->seconds, std::cout);
  return 0;
}
