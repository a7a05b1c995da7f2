#include "platform/app/app_engine.h"

#include <chrono>
#include <thread>

#include "platform/core/random.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/http_system.h"
#include "platform/render/screen.h"
#include "platform/storage/device_log.h"

namespace plat::app {

AppEngine::AppEngine(AppEngineConfig config)
    : config_(std::move(config)), log_(config_.echoLog), wallClock_(std::make_shared<OffsetWallClock>()) {
  if (config_.seed)
    Random::seed(*config_.seed);
  else
    Random::seedFromDevice();
  WallClock::install(wallClock_);
  Application::setVersion(config_.version);
  Application::setConfig(config_.config);
  Application::resetQuit();
  if (!config_.dataFolder.empty()) {
    dataFolder_.emplace(config_.dataFolder);
    deviceLogSink_ = installDeviceLogSink(*dataFolder_);
  }
  Application::setDataPath(config_.dataFolder);
  world_ =
      std::make_unique<World>(WorldConfig{.fixedDelta = config_.fixedDelta, .maxDelta = config_.maxDelta});
  world_->addSystem<net::HttpSystem>(std::make_unique<net::CurlHttpClient>());
  gameServices_ = &world_->addSystem<DesktopGameServices>(config_.dataFolder);
  gameServices_->setDebugLog(config_.config.gameServices.debugLog);
  std::vector<StoreProduct> products;
  for (const ProductConfig& p : config_.config.products) products.push_back({p.id, p.title, p.price});
  store_ = &world_->addSystem<DesktopStore>(config_.dataFolder, std::move(products));
  adverts_ = &world_->addSystem<DesktopAdverts>();
  Screen::setSize(int(config_.screenSize.x), int(config_.screenSize.y));
}

void AppEngine::stepFrame(float realDt) {
  if (config_.paceRequests && net::HttpSystem::of(*world_).client().inFlight() > 0)
    std::this_thread::sleep_for(std::chrono::microseconds(std::int64_t(double(realDt) * 1e6)));
  world_->step(realDt);
}

AppEngine::~AppEngine() {
  world_.reset();
  if (deviceLogSink_) Log::removeSink(deviceLogSink_);
  WallClock::install(nullptr);
  Application::setDataPath({});
  Application::setConfig({});
}

}  // namespace plat::app
