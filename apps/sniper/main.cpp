// The game program: the application engine, in a window when a display is present, otherwise
// headless (a script, or a number of seconds of play).

#include <stdlib.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "account_commands.h"
#include "apps/sniper/offers_command.h"
#include "apps/sniper/schema_command.h"
#include "components.h"
#include "content_guard.h"
#include "frontend/run_window.h"
#include "frontend/window_dialogs.h"
#include "game/mission/mission_images.h"
#include "mission_play.h"
#include "mission_report.h"
#include "options.h"
#include "platform/app/app_commands.h"
#include "platform/app/app_config.h"
#include "platform/app/app_engine.h"
#include "platform/app/recording_file.h"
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

// A recorded run keeps its script's commands and replies; a replay compares them.
void observeScript(plat::app::AppEngine& engine, plat::headless::ScriptDriver& driver) {
  if (auto* r = engine.recorder()) driver.setObserver(r->scriptObserver());
  if (auto* r = engine.replayer()) {
    driver.setObserver(r->scriptObserver());
    // A window's script took pictures and sent the window events; its headless replay answers as
    // the window did, without one (the events it sent are in the recording as the device's input).
    using Result = plat::headless::ScriptDriver::Result;
    driver.addCommand("screenshot", [](const std::vector<std::string>& a) {
      return a.size() == 1 ? Result::success(a[0]) : Result::failure("usage: screenshot FILE");
    });
    driver.addCommand("window-event", [](const std::vector<std::string>&) { return Result::success(); });
  }
}

// `windowed` tells whether the game ran in a window.
int run(plat::app::AppEngine& engine, const Options& options, const SceneChoice& choice, bool& windowed) {
  bool mission = !options.scene.empty();
  auto addCommands = [&](plat::headless::ScriptDriver& driver) {
    plat::app::addAppCommands(driver, engine);
    addAccountCommands(driver, engine);
    // The mission commands answer only while a map is loaded: a journey reaches one from the hub.
    addMissionCommands(driver, engine);
    observeScript(engine, driver);
  };
  if (!options.headless && !engine.replayer() && frontend::displayAvailable()) {
    // A display: the same game and scripts in a window (headless again if none opens).
    frontend::RunConfig window;
    window.script = options.script;
    window.window.stats = options.stats;
    window.screenshot = options.screenshot;
    window.screenshotAfter = options.screenshotAfter;
    window.addCommands = addCommands;
    bool started = true;
    auto loadGame = [&] { started = startGame(engine, options, choice); };
    if (auto code = frontend::runWindow(engine, window, loadGame, std::cout, std::cerr)) {
      windowed = true;
      return started ? *code : 2;
    }
  }
  if (!startGame(engine, options, choice)) return 2;
  if (engine.stopReason()) return 2;
  if (!options.script.empty()) {
    plat::headless::ScriptDriver driver(engine);
    addCommands(driver);
    std::ifstream file;
    std::istringstream replayed;
    if (engine.replayer()) {
      replayed.str(engine.replayer()->scriptText());
    } else if (options.script != "-") {
      file.open(options.script);
      if (!file) {
        std::cerr << "sniper: cannot read " << options.script << "\n";
        return 2;
      }
    }
    std::istream& in = engine.replayer()       ? static_cast<std::istream&>(replayed)
                       : options.script == "-" ? std::cin
                                               : static_cast<std::istream&>(file);
    if (!options.events) return driver.run(in, std::cout);
    engine.world().addSystem<MissionReport>(engine.world(), std::cout);
    return driver.run(in, std::cout, printStoryReply);
  }
  if (mission) {
    runMission(engine, options, std::cout);
    return 0;
  }
  // A replay plays the frames the recorded run stepped (a window's, or a number of seconds).
  if (!engine.replayer()) engine.runFor(options.seconds);
  return 0;
}

// Runs the game; a content fault ends it with the engine's stop reason.
int runGuarded(plat::app::AppEngine& engine, const Options& options, const SceneChoice& choice,
               bool& windowed) {
  int code = 0;
  try {
    code = run(engine, options, choice, windowed);
    // A replay goes on to the recording's last frame, which a window's run chose.
    if (auto* r = engine.replayer())
      while (!engine.stopReason() && r->frame() < r->recordedFrames()) engine.step();
  } catch (const std::exception& e) {
    engine.stop(e.what());
  }
  if (engine.stopReason() && !(engine.replayer() && !engine.replayer()->divergence().empty())) {
    std::cerr << "sniper: " << *engine.stopReason() << "\n";
    code = 2;
  }
  return code;
}

// sniper --replay FILE: the recorded run again, on a data folder of its own holding the files the
// run started with, without a server, a window or a person. Exits with the run's own exit code
// when it ends the same way, 3 when it diverged, 2 when the recording cannot be read.
int replay(const std::string& file) {
  std::shared_ptr<plat::app::RunReplayer> replayer;
  try {
    replayer = std::make_shared<plat::app::RunReplayer>(plat::app::readRecordingFile(file));
  } catch (const plat::app::RecordingError& e) {
    std::cerr << "sniper: " << e.what() << "\n";
    return 2;
  }
  const plat::app::RecordingHeader& header = replayer->recording().header;
  std::string error;
  auto options = parseOptions(header.options, error);
  if (!options || !options->command.empty()) {
    std::cerr << "sniper: " << file << ": the recorded options do not read: " << error << "\n";
    return 2;
  }
  options->headless = true;
  auto choice = chooseScene(*options);
  if (!choice) return 2;
  std::string folderTemplate = (std::filesystem::temp_directory_path() / "sniper-replay.XXXXXX").string();
  if (!::mkdtemp(folderTemplate.data())) {
    std::cerr << "sniper: no folder for the replay's data\n";
    return 2;
  }
  std::filesystem::path data(folderTemplate);
  struct RemoveFolder {
    std::filesystem::path path;
    ~RemoveFolder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } removeFolder{data};
  plat::DataFolder folder(data);
  for (const auto& [name, text] : header.files)
    if (!plat::DataFolder::isValidName(name) || !folder.writeText(name, text)) {
      std::cerr << "sniper: " << file << ": the recorded file " << name << " cannot be restored\n";
      return 2;
    }

  plat::app::AppEngineConfig config;
  config.frameTime = header.frameTime;
  config.dataFolder = data;
  config.replay = replayer;
  try {
    std::string keyProblem;
    config.config = plat::app::loadAppConfig(
        {choice->content / "config.json", options->server, "", {}},
        [](const char*) { return std::optional<std::string>(); }, keyProblem);
  } catch (const plat::app::ConfigError& e) {
    std::cerr << "sniper: " << e.what() << "\n";
    return 2;
  }
  // The key never goes into a recording; a stand-in tells the game the run had one.
  config.config.accessKey = header.hadKey ? "(replayed)" : "";
  plat::app::AppEngine engine(config);
  if (!header.hadKey) plat::Log::error("no server access key: " + header.keyProblem);
  // A window's run had the window's own dialogs over the game: its replay builds them too.
  std::optional<frontend::WindowDialogs> dialogs;
  if (replayer->recording().end.worldOnly) {
    dialogs.emplace(engine);
    if (replayer->recording().version >= 2) replayer->expectDialogAnswers();
    engine.setFrameHook([&dialogs](float dt) { dialogs->update(dt); });
  }
  bool windowed = false;
  int code = runGuarded(engine, *options, *choice, windowed);
  engine.setFrameHook(nullptr);
  dialogs.reset();  // as the window's went when its run ended
  std::uint64_t hash = engine.finishRun(code);
  if (!replayer->divergence().empty()) {
    std::cerr << "sniper: the replay diverged at " << replayer->divergence() << "\n";
    return 3;
  }
  std::cerr << "sniper: replayed " << replayer->frame() << " frames: the same run, exit code " << code
            << ", fingerprint " << plat::app::hashText(hash) << "\n";
  return code;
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
  if (!options->replay.empty()) return replay(options->replay);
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
  config.recordFile = options->record;
  config.recordOptions = optionsToRecord(args);
  config.keyProblem = keyProblem;
  std::unique_ptr<plat::app::AppEngine> engine;
  try {
    engine = std::make_unique<plat::app::AppEngine>(config);
  } catch (const plat::app::RecordingError& e) {
    std::cerr << "sniper: --record: " << e.what() << "\n";
    return 2;
  }
  // Without a key the server refuses every request and the game shows its connection-error
  // window; this line says why.
  if (!keyProblem.empty()) plat::Log::error("no server access key: " + keyProblem);
  bool windowed = false;
  int code = runGuarded(*engine, *options, *choice, windowed);
  engine->finishRun(code, windowed);
  return code;
}
