/*
 * Sets up a complete test engine and tears it down again. The constructor sets the seed, clock,
 * version, data path and screen through static calls outside the engine object, then builds the
 * world, and the destructor undoes part of this in a fixed order. With no data folder configured,
 * the engine makes one under a per-user parent, named by process id and a counter, so that a later
 * process can tell which folders have lost their owner. Each frame moves the fake wall clock first
 * and then the world.
 */
#include "platform/headless/engine.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/render/screen.h"
#include "platform/services/recording_notifications.h"
#include "platform/storage/device_log.h"

namespace plat::headless {

namespace {
// The parent of every test engine's folder: one per user, made private. Folders left by processes
// that died without cleaning up (a signal, a crash) are removed by the next engine made.
std::filesystem::path temporaryParent() {
  auto parent = std::filesystem::temp_directory_path() / ("sniper-engines-" + std::to_string(::getuid()));
  ::mkdir(parent.c_str(), 0700);
  // The result of mkdir is not looked at, since it also fails when the folder is there from an
  // earlier run; lstat decides, and does not follow a link.
  struct stat st {};
  // Someone else's folder (or a link) in its place: each engine makes its own folder beside it.
  if (::lstat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return std::filesystem::temp_directory_path();
  return parent;
}

void removeFoldersOfEndedProcesses(const std::filesystem::path& parent) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
    std::string name = entry.path().filename().string();
    std::size_t dash = name.find('-');
    // Goes on only with names that are digits up to the first dash: "4321-0" passes, "-0" and
    // "a1-0" are skipped.
    if (dash == std::string::npos || dash == 0 || name.find_first_not_of("0123456789") != dash) continue;
    pid_t pid = pid_t(std::stol(name.substr(0, dash)));
    // Signal 0 delivers nothing and just tests for the process. ESRCH means it has ended; another
    // error, such as lacking permission, means it exists, so its folder stays.
    if (::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), ec);
  }
}
}  // namespace

std::filesystem::path Engine::makeTemporaryFolder() {
  static std::atomic<int> counter{0};
  static const std::filesystem::path parent = temporaryParent();
  // The sweep runs only in the private parent: in the system's temporary folder a name like "12-x"
  // may belong to another program. There the folder gets a prefix instead, as in
  // "sniper-engine-4321-0".
  const bool shared = parent != std::filesystem::temp_directory_path();
  if (shared) removeFoldersOfEndedProcesses(parent);
  const std::string prefix = shared ? "" : "sniper-engine-";
  for (;;) {
    auto p = parent / (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // create_directory returns false when the name is taken, and the loop then tries the next
    // counter value.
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
  // The world owns this system, so the pointer is good only until world_ is reset.
  notifications_ = &world_->addSystem<RecordingNotifications>();
  Screen::setSize(int(config_.screenSize.x), int(config_.screenSize.y));
  if (config_.safeArea) Screen::setSafeArea(*config_.safeArea);
}

Engine::~Engine() {
  // The world goes first, while the log sinks, the wall clock and the data path it may use during
  // teardown are still in place.
  world_.reset();
  if (deviceLogSink_) Log::removeSink(deviceLogSink_);
  WallClock::install(nullptr);
  Application::setDataPath({});
  // Empty when the caller gave a data folder, which is then left on disk. The error code form of
  // remove_all keeps a failed removal from throwing out of the destructor.
  if (!temporaryFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temporaryFolder_, ec);
  }
}

void Engine::stepFrame(float dt) {
  // Cut to whole microseconds: a frame of 1/60 s moves the clock by 16666.
  wallClock_->advance(std::chrono::microseconds(std::int64_t(double(dt) * 1e6)));
  world_->step(dt);
}

}  // namespace plat::headless
