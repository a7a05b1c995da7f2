#pragma once
// The application engine: the one engine the program runs on, window or not. The system wall
// clock (moved by an offset when a script sets it), the device's data folder, a device random
// seed unless one is given, the HTTP client polled once per frame, the desktop game services, store
// and adverts, and the configuration. The window, when there is one, draws from the frame hook.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/run_recorder.h"
#include "platform/app/run_replayer.h"
#include "platform/core/application.h"
#include "platform/headless/engine_loop.h"
#include "platform/services/desktop_adverts.h"
#include "platform/services/desktop_game_services.h"
#include "platform/services/desktop_store.h"
#include "platform/storage/data_folder.h"

namespace plat::app {

struct AppEngineConfig {
  float frameTime = 1.f / 60;  // realDt of a step without one (scripts)
  float fixedDelta = 0.02f;
  float maxDelta = 1.f / 3;
  std::optional<std::uint64_t> seed;  // none: seeded from the device
  // Empty: no data folder; nothing is written to disk and caches stay in memory.
  std::filesystem::path dataFolder;
  AppConfig config;
  std::string version = "1.0";
  Vec2 screenSize{1920, 1080};
  bool echoLog = true;
  // Frames stepped faster than real time (a headless script) wait for the server: a frame with
  // requests in flight waits until their answers are in (or their time-out), so each answer comes
  // in the frame after its request left, and a scripted run plays the same against a slow server
  // as against a fast one (the offers, drawn from the shared random source, do not shift).
  bool paceRequests = false;
  // A recorded run (sniper --record FILE): the file, and the program's options it keeps.
  std::string recordFile;
  std::vector<std::string> recordOptions;
  std::string keyProblem;  // why the run has no server key, if it has none
  // A replay (sniper --replay FILE): the recording stands in for the devices and the server.
  std::shared_ptr<RunReplayer> replay;
};

class AppEngine final : public headless::EngineLoop {
 public:
  explicit AppEngine(AppEngineConfig config);
  ~AppEngine() override;
  AppEngine(const AppEngine&) = delete;
  AppEngine& operator=(const AppEngine&) = delete;

  World& world() override { return *world_; }
  OffsetWallClock& wallClock() override { return *wallClock_; }
  headless::LogCapture& log() override { return log_; }
  float frameTime() const override { return config_.frameTime; }
  // nullptr without a data folder.
  DataFolder* dataFolder() { return dataFolder_ ? &*dataFolder_ : nullptr; }
  DesktopGameServices& gameServices() { return *gameServices_; }
  // The seed the random source was given (the device's when none was asked for).
  std::uint64_t seed() const { return seed_; }
  RunRecorder* recorder() { return recorder_.get(); }
  RunReplayer* replayer() { return config_.replay.get(); }
  // The end of the run: its fingerprint (of the world and the log, or of the world only after a
  // window's run, whose log has the window's own lines), written to the recording or compared with
  // the replayed one (which fingerprints as the recording says).
  std::uint64_t finishRun(int exitCode, bool windowed = false);
  DesktopStore& store() { return *store_; }
  DesktopAdverts& adverts() { return *adverts_; }

 private:
  void stepFrame(float realDt) override;

  AppEngineConfig config_;
  std::uint64_t seed_ = 0;
  std::unique_ptr<RunRecorder> recorder_;
  headless::LogCapture log_;
  std::shared_ptr<OffsetWallClock> wallClock_;
  std::optional<DataFolder> dataFolder_;
  int deviceLogSink_ = 0;
  std::unique_ptr<World> world_;
  DesktopGameServices* gameServices_ = nullptr;
  DesktopStore* store_ = nullptr;
  DesktopAdverts* adverts_ = nullptr;
};

}  // namespace plat::app
