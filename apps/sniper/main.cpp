// The game program: the application engine, in a window when a display is present, otherwise
// headless (a script, or a number of seconds of play).

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "account_commands.h"
#include "apps/sniper/offers_command.h"
#include "apps/sniper/schema_command.h"
#include "components.h"
#include "content_guard.h"
#include "frontend/run_window.h"
#include "game/mission/mission_images.h"
#include "mission_play.h"
#include "mission_report.h"
#include "options.h"
#include "platform/app/app_commands.h"
#include "platform/app/app_config.h"
#include "platform/app/app_engine.h"
#include "platform/content/content.h"
#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/headless/script_driver.h"
#include "story_script.h"

namespace {

constexpr const char* kStartScene = "StartScean";

// The content folder and the scene to open: a name from the content folder (the start scene when
// none is named), or a scene file (whose content folder is the one holding its scenes/ folder).
struct SceneChoice {
  std::filesystem::path content;
  std::string name;
};
std::optional<SceneChoice> chooseScene(const Options& options) {
  SceneChoice c{options.content, options.scene.empty() ? kStartScene : options.scene};
  std::filesystem::path file(options.scene);
  if (file.filename().string().ends_with(".scene.json")) {
    if (!std::filesystem::is_regular_file(file)) {
      std::cerr << "sniper: no scene file " << options.scene << "\n";
      return std::nullopt;
    }
    c.content = file.parent_path().parent_path();
    c.name = file.filename().string();
    c.name.resize(c.name.size() - std::string(".scene.json").size());
  }
  return c;
}

// Loads the content folder and opens the scene: a mission scene is built now with the options'
// offer and rifle, the start scene loads as the first frames run. Content errors throw.
bool startGame(plat::app::AppEngine& engine, const Options& options, const SceneChoice& choice) {
  registerAllComponents();
  plat::Content& content = plat::Content::load(engine.world(), choice.content);
  if (!content.hasScene(choice.name)) {
    std::cerr << "sniper: no scene " << choice.name << " in " << choice.content.string() << "\n";
    return false;
  }
  guardContentScenes(content, engine);
  if (!options.scene.empty()) return startContentMission(engine, options, choice.name, std::cerr);
  engine.world().loadSceneAdditive(choice.name);
  return true;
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

// The data folder of the run: --data (made if only its last part is missing), else the device's.
// Without either the run keeps everything in memory.
std::optional<std::filesystem::path> chooseDataFolder(const Options& options) {
  std::string error;
  if (!options.dataFolder.empty()) {
    if (!plat::app::prepareDataFolder(options.dataFolder, true, error)) {
      std::cerr << "sniper: --data: " << error << "\n";
      return std::nullopt;
    }
    return std::filesystem::path(options.dataFolder);
  }
  auto device = plat::app::deviceDataFolder(plat::app::processEnvironment());
  if (!device) {
    std::cerr << "sniper: no HOME or XDG_DATA_HOME: nothing is kept after this run\n";
    return std::filesystem::path();
  }
  if (!plat::app::prepareDataFolder(*device, false, error)) {
    std::cerr << "sniper: " << error << ": nothing is kept after this run\n";
    return std::filesystem::path();
  }
  return device;
}

int run(plat::app::AppEngine& engine, const Options& options, const SceneChoice& choice) {
  bool mission = !options.scene.empty();
  auto addCommands = [&](plat::headless::ScriptDriver& driver) {
    plat::app::addAppCommands(driver, engine);
    addAccountCommands(driver, engine);
    // The mission commands answer only while a map is loaded: a journey reaches one from the hub.
    addMissionCommands(driver, engine);
  };
  if (!options.headless && frontend::displayAvailable()) {
    // A display: the same game and scripts in a window (headless again if none opens).
    frontend::RunConfig window;
    window.script = options.script;
    window.window.stats = options.stats;
    window.screenshot = options.screenshot;
    window.screenshotAfter = options.screenshotAfter;
    window.addCommands = addCommands;
    bool started = true;
    auto loadGame = [&] { started = startGame(engine, options, choice); };
    if (auto code = frontend::runWindow(engine, window, loadGame, std::cout, std::cerr))
      return started ? *code : 2;
  }
  if (!startGame(engine, options, choice)) return 2;
  if (engine.stopReason()) return 2;
  if (!options.script.empty()) {
    plat::headless::ScriptDriver driver(engine);
    addCommands(driver);
    std::ifstream file;
    if (options.script != "-") {
      file.open(options.script);
      if (!file) {
        std::cerr << "sniper: cannot read " << options.script << "\n";
        return 2;
      }
    }
    std::istream& in = options.script == "-" ? std::cin : file;
    if (!options.events) return driver.run(in, std::cout);
    engine.world().addSystem<MissionReport>(engine.world(), std::cout);
    return driver.run(in, std::cout, printStoryReply);
  }
  if (mission) {
    runMission(engine, options, std::cout);
    return 0;
  }
  engine.runFor(options.seconds);
  return 0;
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
  if (options->command == "schema") {
    if (!options->commandArgs.empty()) {
      std::cerr << "sniper: schema takes no arguments\n" << usage();
      return 2;
    }
    registerAllComponents();
    printSchema(plat::ComponentRegistry::global(), std::cout);
    return 0;
  }
  if (!options->command.empty()) {
    std::cerr << "sniper: unknown command " << options->command << "\n" << usage();
    return 2;
  }
  auto choice = chooseScene(*options);
  if (!choice) return 2;
  auto data = chooseDataFolder(*options);
  if (!data) return 2;

  plat::app::AppEngineConfig config;
  config.frameTime = options->dt;
  config.seed = options->seed;
  config.dataFolder = *data;
  config.paceRequests = !options->script.empty() && (options->headless || !frontend::displayAvailable());
  std::string keyProblem;
  try {
    config.config =
        plat::app::loadAppConfig({choice->content / "config.json", options->server, options->keyFile, *data},
                                 plat::app::processEnvironment(), keyProblem);
  } catch (const plat::app::ConfigError& e) {
    std::cerr << "sniper: " << e.what() << "\n";
    return 2;
  }
  plat::app::AppEngine engine(config);
  // Without a key the server refuses every request and the game shows its connection-error
  // window; this line says why.
  if (!keyProblem.empty()) plat::Log::error("no server access key: " + keyProblem);
  int code = 0;
  try {
    code = run(engine, *options, *choice);
  } catch (const plat::ContentError& e) {
    engine.stop(e.what());
  } catch (const std::exception& e) {
    engine.stop(e.what());
  }
  if (engine.stopReason()) {
    std::cerr << "sniper: " << *engine.stopReason() << "\n";
    return 2;
  }
  return code;
}
