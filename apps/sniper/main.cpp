// The game program. Without a display (or with --headless) it runs on the headless engine.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/run_window.h"
#include "game/mission/offers_command.h"
#include "options.h"
#include "platform/core/random.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"
#include "smoke_scene.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseOptions(args, error);
  if (!options) {
    std::cerr << "sniper: " << error << "\n" << usage();
    return 2;
  }
  if (options->command == "offers") return runOffersCommand(options->commandArgs, std::cout, std::cerr);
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
  if (!options->headless && frontend::displayAvailable()) {
    // A display: the same game and scripts in a window (headless again if none opens).
    frontend::RunConfig run;
    run.script = options->script;
    run.window.stats = options->stats;
    run.screenshot = options->screenshot;
    run.screenshotAfter = options->screenshotAfter;
    auto loadGame = [&] {
      registerSmokeScenes(engine.world(), std::cerr);
      engine.world().loadSceneAdditive("StartScean");
    };
    if (auto code = frontend::runWindow(engine, run, loadGame, std::cout, std::cerr)) return *code;
  }
  if (!options->script.empty()) {
    // A script drives the scenes: the first scene loads as the program starts.
    registerSmokeScenes(engine.world(), std::cerr);
    engine.world().loadSceneAdditive("StartScean");
    plat::headless::ScriptDriver driver(engine);
    if (options->script == "-") return driver.run(std::cin, std::cout);
    std::ifstream file(options->script);
    if (!file) {
      std::cerr << "sniper: cannot read " << options->script << "\n";
      return 2;
    }
    return driver.run(file, std::cout);
  }
  runSmokeScene(engine, options->seconds, std::cout);
  return 0;
}
