/*
 * Builds a World with its clock, HTTP client and desktop services, then steps it frame by frame,
 * live, recording or replaying. The constructor sets the mode by swapping parts: the base clock,
 * the HTTP client and the tap on the player's answers. In stepFrame a replay feeds in the recorded
 * frame before the world steps, while a recorder notes the real one; finishRun closes either with
 * a hash. The clock, configuration and data path are installed through static calls, so the
 * destructor has to withdraw them.
 */
#include "platform/app/app_engine.h"

#include <chrono>

#include "platform/app/app_commands.h"
#include "platform/core/random.h"
#include "platform/headless/world_hash.h"
#include "platform/input/input_system.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/http_system.h"
#include "platform/net/taped_http_client.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/services/desktop_notifications.h"
#include "platform/storage/device_log.h"
#include "platform/ui/key_controls.h"

namespace plat::app {

namespace {
// Longer than any request's own time-out, which ends a silent exchange first.
constexpr std::chrono::milliseconds kAnswerWait{60000};
}  // namespace

namespace {

// Seeds the shared random source and returns the seed used, so that a run seeded from the device
// can be recorded and repeated. A replay's seed takes precedence over one set in the
// configuration.
std::uint64_t chooseSeed(const AppEngineConfig& config) {
  if (config.replay) {
    Random::seed(config.replay->recording().header.seed);
    return config.replay->recording().header.seed;
  }
  if (config.seed) {
    Random::seed(*config.seed);
    return *config.seed;
  }
  return Random::seedFromDevice();
}

// A recorded run starts its file before anything reads the clock or the data folder.
std::unique_ptr<RunRecorder> startRecording(const AppEngineConfig& config, std::uint64_t seed) {
  // No recorder means no recording; the rest of the engine tests recorder_ for this.
  if (config.recordFile.empty()) return nullptr;
  RecordingHeader header;
  header.seed = seed;
  header.frameTime = config.frameTime;
  header.options = config.recordOptions;
  header.hadKey = !config.config.accessKey.empty();
  if (!header.hadKey) header.keyProblem = config.keyProblem;
  // Asks the system clock directly: the recorder, whose clock the engine will use, is only made at
  // the end of this function.
  header.zoneMinutes = int(SystemWallClock().localOffset(SystemWallClock().utcNow()).count());
  if (!config.dataFolder.empty()) {
    DataFolder folder(config.dataFolder);
    for (const char* name : kRecordedFiles)
      if (auto text = folder.readText(name)) header.files.emplace_back(name, *text);
  }
  return std::make_unique<RunRecorder>(config.recordFile, header);
}

}  // namespace

// Members are initialised in the order the class declares them, which matters here: chooseSeed
// reads config_, and startRecording needs both config_ and the finished seed_.
AppEngine::AppEngine(AppEngineConfig config)
    : config_(std::move(config)),
      seed_(chooseSeed(config_)),
      recorder_(startRecording(config_, seed_)),
      log_(config_.echoLog) {
  // A replay's clock replaces the system's, and a recorder's clock stands in its place when
  // recording. The offset is laid on top, so a recorder sits below the shift a script makes.
  std::shared_ptr<WallClock> base = std::make_shared<SystemWallClock>();
  if (recorder_) base = recorder_->clock();
  if (config_.replay) base = config_.replay->clock();
  wallClock_ = std::make_shared<OffsetWallClock>(base);
  WallClock::install(wallClock_);
  Application::setVersion(config_.version);
  Application::setConfig(config_.config);
  Application::resetQuit();
  if (!config_.dataFolder.empty()) {
    dataFolder_.emplace(config_.dataFolder);
    // The id is kept for the destructor; 0 means that no sink was installed.
    deviceLogSink_ = installDeviceLogSink(*dataFolder_);
  }
  Application::setDataPath(config_.dataFolder);
  world_ =
      std::make_unique<World>(WorldConfig{.fixedDelta = config_.fixedDelta, .maxDelta = config_.maxDelta});
  // The server key is the one secret a request carries: the tape keeps requests without it.
  std::vector<std::string> secrets{config_.config.accessKey};
  // A replay builds no curl client at all, while a recording wraps a real one. Both wrappers get
  // the list of secrets.
  std::unique_ptr<net::HttpClient> http;
  if (config_.replay)
    http = std::make_unique<net::ReplayHttpClient>(*config_.replay, secrets);
  else if (recorder_)
    http = std::make_unique<net::RecordingHttpClient>(std::make_unique<net::CurlHttpClient>(), *recorder_,
                                                      secrets);
  else
    http = std::make_unique<net::CurlHttpClient>();
  world_->addSystem<net::HttpSystem>(std::move(http));
  // The tap holds a bare pointer to the recorder. That holds because the destructor drops the
  // world first and recorder_ is a member that lives on until after the destructor's body.
  if (recorder_)
    InputSystem::of(*world_).setDeviceTap([r = recorder_.get()](const InputEvent& e) { r->input(e); });
  if (config_.replay) {
    InputSystem::of(*world_);  // where the recorded run made it
    config_.replay->setOnDivergence(
        [this](const std::string& what) { stop("the replay diverged at " + what); });
  }
  gameServices_ = &world_->addSystem<DesktopGameServices>(config_.dataFolder);
  gameServices_->setDebugLog(config_.config.gameServices.debugLog);
  world_->addSystem<DesktopNotifications>(config_.dataFolder, makeDesktopPresenter("Sniper"));
  // The store gets id, title and price; the gold amount stays in the configuration.
  std::vector<StoreProduct> products;
  for (const ProductConfig& p : config_.config.products) products.push_back({p.id, p.title, p.price});
  store_ = &world_->addSystem<DesktopStore>(config_.dataFolder, std::move(products));
  adverts_ = &world_->addSystem<DesktopAdverts>();
  Screen::setSize(int(config_.screenSize.x), int(config_.screenSize.y));
  // The player's answers in the window's own dialogs: kept by a recording; a replay checks the
  // ones its dialogs give and hands the services the recorded ones (a recording of the first
  // format has none, and its dialogs' answers go straight to the services).
  PlayerAnswerTap tap;
  if (recorder_)
    tap = [r = recorder_.get()](const PlayerAnswer& a) {
      // Returning true lets the service act on the answer once it is recorded.
      r->playerAnswer(a);
      return true;
    };
  if (config_.replay && config_.replay->recording().version >= 2)
    tap = [r = config_.replay.get()](const PlayerAnswer& a) {
      // Returning false holds the dialog's answer back; stepFrame passes the recorded one to the
      // service through answerService.
      r->playerAnswered(a);
      return false;
    };
  if (tap) {
    gameServices_->setPlayerTap(tap);
    store_->setPlayerTap(tap);
    adverts_->setPlayerTap(tap);
  }
  if (config_.replay) {
    config_.replay->startScreen(RenderSystem::of(*world_));
    // A window's run pressed its on-screen controls with keys: the replay presses them the same.
    if (config_.replay->recording().end.worldOnly) KeyControls::of(*world_);
  }
}

void AppEngine::stepFrame(float realDt) {
  if (config_.replay) {
    auto dt = config_.replay->beginFrame(InputSystem::of(*world_), RenderSystem::of(*world_));
    // Without a recorded time the frame is dropped whole: the world does not step and afterFrame
    // is not called.
    if (!dt) return;
    // The caller's time is ignored in a replay, so the world steps by the recorded amount however
    // fast the replay runs.
    realDt = *dt;
    for (const PlayerAnswer& a : config_.replay->playerAnswersDue())
      if (auto why = answerService(*this, a))
        return stop("the replay's player answer does not read: " + *why);
  } else if (recorder_) {
    // Both calls come before the step, so that what the clock and the device tap record during it
    // falls into this frame.
    recorder_->screen(RenderSystem::of(*world_));
    recorder_->frame(realDt);
  }
  // Waiting before the step lets it deliver the answers to requests that left in an earlier frame.
  // A replay has no server to wait for.
  if (config_.paceRequests && !config_.replay)
    if (net::HttpClient& client = net::HttpSystem::of(*world_).client(); client.inFlight() > 0)
      client.awaitAnswers(kAnswerWait);
  world_->step(realDt);
  if (recorder_) recorder_->afterFrame(*world_);
  if (config_.replay) config_.replay->afterFrame(*world_);
}

std::uint64_t AppEngine::finishRun(int exitCode, bool windowed) {
  // In a replay the recording decides, not the argument: a window's run replayed without a window
  // must still hash the world alone, or the two hashes could not match.
  bool worldOnly = config_.replay ? config_.replay->recording().end.worldOnly : windowed;
  std::uint64_t hash = headless::worldHash(*world_, worldOnly ? nullptr : &log_);
  if (recorder_) recorder_->finish(exitCode, hash, worldOnly);
  if (config_.replay) config_.replay->finish(exitCode, hash);
  return hash;
}

AppEngine::~AppEngine() {
  // The world goes first, while the clock, log sink, configuration and recorder are still in place
  // for its systems. Left to the member destructors, it would be torn down after the clock was
  // withdrawn.
  world_.reset();
  // The sink was installed on dataFolder_, so it is removed before that member is destroyed.
  if (deviceLogSink_) Log::removeSink(deviceLogSink_);
  WallClock::install(nullptr);
  Application::setDataPath({});
  Application::setConfig({});
}

}  // namespace plat::app
