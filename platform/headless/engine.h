#pragma once
// The headless engine: a World stepped at a fixed frame time, a fake wall clock, a captured log
// and a data folder of its own, for tests and scripts. Nothing is drawn or played.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/wall_clock.h"
#include "platform/headless/engine_loop.h"
#include "platform/headless/log_capture.h"
#include "platform/scene/world.h"
#include "platform/services/recording_notifications.h"
#include "platform/storage/data_folder.h"

namespace plat::headless {

struct EngineConfig {
  float frameTime = 1.f / 60;  // realDt of one step
  float fixedDelta = 0.02f;
  float maxDelta = 1.f / 3;
  int sceneLoadFrames = 3;
  std::uint64_t seed = 1;
  // Empty: a fresh temporary folder, removed with the engine.
  std::filesystem::path dataFolder;
  std::string version = "test";
  Vec2 screenSize{1920, 1080};
  std::optional<Rect> safeArea;  // the whole screen when unset
  TimePoint wallClockStart = TimePoint(std::chrono::sys_days{std::chrono::year{2021} / 3 / 7});
  bool echoLog = false;
  // Device log "VeskLogs.txt" receives engine errors.
  bool deviceLog = true;
};

class Engine final : public EngineLoop {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() override { return *world_; }
  const EngineConfig& config() const { return config_; }
  FakeWallClock& wallClock() override { return *wallClock_; }
  LogCapture& log() override { return log_; }
  float frameTime() const override { return config_.frameTime; }
  DataFolder& dataFolder() { return dataFolder_; }
  // The reminders the game scheduled.
  RecordingNotifications& notifications() { return *notifications_; }

 private:
  // The fake wall clock moves with the frame's real time.
  void stepFrame(float realDt) override;
  static std::filesystem::path makeTemporaryFolder();

  EngineConfig config_;
  LogCapture log_;
  std::shared_ptr<FakeWallClock> wallClock_;
  std::filesystem::path temporaryFolder_;
  DataFolder dataFolder_;
  int deviceLogSink_ = 0;
  std::unique_ptr<World> world_;
  RecordingNotifications* notifications_ = nullptr;
};

}  // namespace plat::headless
