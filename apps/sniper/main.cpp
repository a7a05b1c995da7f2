// The game program. Without a display (or with --headless) it runs on the headless engine.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "components.h"
#include "frontend/run_window.h"
#include "game/mission/mission_images.h"
#include "game/mission/offers_command.h"
#include "mini_map_play.h"
#include "mission_report.h"
#include "options.h"
#include "platform/content/content.h"
#include "platform/core/random.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"
#include "smoke_scene.h"
#include "story_script.h"

namespace {
// Loads the content folder and starts loading the scene: a name from that folder, or a scene file
// (whose content folder is the one holding its scenes/ folder).
bool loadSceneToPlay(plat::headless::Engine& engine, std::filesystem::path content, const Options& options) {
  plat::World& world = engine.world();
  const std::string& scene = options.scene;
  std::string name = scene;
  std::filesystem::path file(scene);
  if (file.filename().string().ends_with(".scene.json")) {
    if (!std::filesystem::is_regular_file(file)) {
      std::cerr << "sniper: no scene file " << scene << "\n";
      return false;
    }
    content = file.parent_path().parent_path();
    name = file.filename().string();
    name.resize(name.size() - std::string(".scene.json").size());
  }
  registerAllComponents();
  try {
    plat::Content& c = plat::Content::load(world, content);
    if (!c.hasScene(name)) {
      std::cerr << "sniper: no scene " << name << " in " << content.string() << "\n";
      return false;
    }
  } catch (const std::exception& e) {
    std::cerr << "sniper: " << e.what() << "\n";
    return false;
  }
  // The scene plays as a mission: the offer and rifle of the options (the starter rifle by default).
  return startContentMission(engine, options, name, std::cerr);
}

// `sniper offers`: the generator with the pictures of the content folder when there is one.
int runOffers(const std::vector<std::string>& args) {
  MissionTextures images;
  if (std::filesystem::is_directory("content")) {
    plat::World world;
    registerAllComponents();
    try {
      plat::Content::load(world, "content");
      images = loadMissionImages();
    } catch (const std::exception& e) {
      std::cerr << "sniper: " << e.what() << "\n";
      return 2;
    }
  }
  return runOffersCommand(args, std::cout, std::cerr, images);
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseOptions(args, error);
  if (!options) {
    std::cerr << "sniper: " << error << "\n" << usage();
    return 2;
  }
  if (options->command == "offers") return runOffers(options->commandArgs);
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
  // The first scene loads as the program starts: a content scene when one is named, otherwise
  // the smoke scenes.
  auto startGame = [&] {
    if (playsMiniMap(*options)) return startMiniMap(engine, *options, std::cerr);
    if (!options->scene.empty()) return loadSceneToPlay(engine, options->content, *options);
    registerSmokeScenes(engine.world(), std::cerr);
    engine.world().loadSceneAdditive("StartScean");
    return true;
  };
  if (!options->headless && frontend::displayAvailable()) {
    // A display: the same game and scripts in a window (headless again if none opens).
    frontend::RunConfig run;
    run.script = options->script;
    run.window.stats = options->stats;
    run.screenshot = options->screenshot;
    run.screenshotAfter = options->screenshotAfter;
    if (playsMiniMap(*options) || !options->scene.empty())
      run.addCommands = [&engine](plat::headless::ScriptDriver& driver) {
        addMiniMapCommands(driver, engine);
      };
    bool started = true;
    auto loadGame = [&] { started = startGame(); };
    if (auto code = frontend::runWindow(engine, run, loadGame, std::cout, std::cerr))
      return started ? *code : 2;
  }
  if (!options->script.empty()) {
    if (!startGame()) return 2;
    plat::headless::ScriptDriver driver(engine);
    if (playsMiniMap(*options) || !options->scene.empty()) addMiniMapCommands(driver, engine);
    std::ifstream file;
    if (options->script != "-") {
      file.open(options->script);
      if (!file) {
        std::cerr << "sniper: cannot read " << options->script << "\n";
        return 2;
      }
    }
    std::istream& in = options->script == "-" ? std::cin : file;
    if (!options->events) return driver.run(in, std::cout);
    engine.world().addSystem<MissionReport>(engine.world(), std::cout);
    return driver.run(in, std::cout, printStoryReply);
  }
  if (!options->scene.empty()) {
    if (!startGame()) return 2;
    runMiniMap(engine, *options, std::cout);
    return 0;
  }
  runSmokeScene(engine, options->seconds, std::cout);
  return 0;
}
