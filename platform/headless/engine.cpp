#include "platform/headless/engine.h"

#include <unistd.h>
#include <atomic>

#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/render/screen.h"
#include "platform/storage/device_log.h"

namespace plat::headless {

std::filesystem::path Engine::makeTemporaryFolder() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("sniper-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    if (std::filesystem::create_directory(p)) return p;
  }
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      log_(config_.echoLog),
      wallClock_(std::make_shared<FakeWallClock>(config_.wallClockStart)),
      temporaryFolder_(config_.dataFolder.empty() ? makeTemporaryFolder() : std::filesystem::path{}),
      dataFolder_(config_.dataFolder.empty() ? temporaryFolder_ : config_.dataFolder) {
  Random::seed(config_.seed);
  WallClock::install(wallClock_);
  Application::setVersion(config_.version);
  Application::setDataPath(dataFolder_.path());
  Application::resetQuit();
  if (config_.deviceLog) deviceLogSink_ = installDeviceLogSink(dataFolder_);
  world_ = std::make_unique<World>(WorldConfig{.fixedDelta = config_.fixedDelta,
                                               .maxDelta = config_.maxDelta,
                                               .sceneOperationFrames = config_.sceneLoadFrames});
  Screen::setSize(int(config_.screenSize.x), int(config_.screenSize.y));
  if (config_.safeArea) Screen::setSafeArea(*config_.safeArea);
}

Engine::~Engine() {
  world_.reset();
  if (deviceLogSink_) Log::removeSink(deviceLogSink_);
  WallClock::install(nullptr);
  Application::setDataPath({});
  if (!temporaryFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temporaryFolder_, ec);
  }
}

void Engine::stepFrame(float dt) {
  wallClock_->advance(std::chrono::microseconds(std::int64_t(double(dt) * 1e6)));
  world_->step(dt);
}

}  // namespace plat::headless
