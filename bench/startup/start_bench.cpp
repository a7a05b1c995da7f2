// From the press on PLAY to the hub's first frame: the program's engine (headless), the shipped
// content, and the game server of this process on loopback with its SQLite file in a temporary
// folder. Every iteration is a new start of the game on its device folder, so the time covers the
// whole way a player waits: the load chain of requests, the hub scene's load, and the loading
// screen's hold.
//
// Every frame is stepped at the fixed frame time (1/60 s of the game's clocks). Back to back, a
// frame also sleeps a little real time while a request is in flight, so the server's threads get
// their turn: the time is what the start-up costs the machine. Paced, every frame lasts at least
// 1/60 s of real time, as on a 60 Hz screen: the time is what a player waits.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "apps/sniper/components.h"
#include "game/hub/main_game_runer.h"
#include "game/startup/start_scean_game_runner.h"
#include "platform/app/app_config.h"
#include "platform/app/app_engine.h"
#include "platform/content/content.h"
#include "platform/headless/script_driver.h"
#include "platform/net/http_system.h"
#include "server/access_keys.h"
#include "server/game_server.h"
#include "server/request_log.h"
#include "server/sqlite_store.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kPlay = "**/StartScreen(Clone)/PlayButton";
constexpr const char* kGuest = "**/StartScreen(Clone)/LoginButtonGuest";
// Real time a frame waits for the network while a request is in flight.
constexpr auto kNetworkWait = 100us;

// A folder removed with its holder.
class TempFolder {
 public:
  explicit TempFolder(const char* stem) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The game server on a free loopback port, its SQLite file and key file in a folder of its own.
class LocalServer {
 public:
  LocalServer() : folder_("sniper-bench-start-server"), log_([](const std::string&) {}) {
    server::SqliteOptions options;
    options.path = (folder_.path() / "store.sqlite").string();
    store_ = server::openSqliteStore(options);
    std::string key = server::AccessKeys::generate();
    keyFile_ = folder_.path() / "server.key";
    std::ofstream(keyFile_) << key << "\n";
    ::chmod(keyFile_.c_str(), 0600);
    std::string reason;
    auto keys = server::AccessKeys::fromList({key}, &reason);
    if (!keys) throw std::runtime_error(reason);
    server::ServerConfig config;
    config.threads = 8;
    server_ = std::make_unique<server::GameServer>(config, std::move(*keys), *store_, log_);
    if (!server_->bind(&reason)) throw std::runtime_error(reason);
    server_->start();
  }
  ~LocalServer() { server_->stop(); }
  std::string address() const {
    return "http://127.0.0.1:" + std::to_string(server_->port()) + "//GetData.php";
  }
  const std::filesystem::path& keyFile() const { return keyFile_; }

 private:
  TempFolder folder_;
  server::RequestLog log_;
  std::unique_ptr<server::Store> store_;
  std::filesystem::path keyFile_;
  std::unique_ptr<server::GameServer> server_;
};

LocalServer& localServer() {
  static LocalServer s;
  return s;
}

// Where a run of the game is, seen from outside after a frame.
struct Progress {
  Clock::time_point at;
  std::int64_t frame = 0;
};

// One start of the game on a device folder: the program's engine with the configuration pointing
// at the local server, the shipped content, the start scene loaded.
class Game {
 public:
  explicit Game(const std::filesystem::path& deviceFolder) : engine_(config(deviceFolder)), driver_(engine_) {
    registerAllComponents();
    plat::Content::load(engine_.world(), SNIPER_REPO_CONTENT);
    engine_.world().loadSceneAdditive("StartScean");
  }

  plat::World& world() { return engine_.world(); }
  std::int64_t frame() { return world().clock().frameCount; }
  bool inFlight() { return plat::net::HttpSystem::of(world()).client().inFlight() > 0; }
  bool exists(const std::string& path) {
    plat::GameObject* o = driver_.resolve(path);
    return o && o->activeInHierarchy();
  }
  void tap(const std::string& path) {
    auto r = driver_.execute("tap " + path);
    if (!r || !r->ok) throw std::runtime_error("tap " + path + ": " + (r ? r->value : "no reply"));
  }

  // Each frame lasts at least the frame time in real time too, as on a 60 Hz screen.
  bool paced = false;
  // One frame at the fixed frame time; real time for the network while a request waits.
  void step() {
    auto began = Clock::now();
    engine_.step();
    if (paced)
      std::this_thread::sleep_until(began + std::chrono::duration<double>(engine_.frameTime()));
    else if (inFlight())
      std::this_thread::sleep_for(kNetworkWait);
  }
  void stepUntil(const std::function<bool()>& done, const char* what) {
    auto until = Clock::now() + 20s;
    while (!done()) {
      if (Clock::now() > until) throw std::runtime_error(std::string("timed out waiting for ") + what);
      step();
    }
  }
  // The start screen up with `button` (PLAY once a name is known, else the sign-in buttons), and
  // nothing on its way to or from the server.
  void waitForStartScreen(const char* button) {
    stepUntil([&] { return exists(button) && !inFlight(); }, "the start screen");
  }
  // "Play as guest": the server's new guest signed in and its data loaded.
  void playAsGuest() {
    tap(kGuest);
    stepUntil(
        [&] {
          StartSceanGameRunner* runner = StartSceanGameRunner::self.get();
          SaveDataC* c = runner ? runner->sd.get() : nullptr;
          return c && c->uDat.userId > 0 && c->uDat.idMain && !inFlight() && exists(kPlay);
        },
        "the guest's account");
  }

 private:
  static plat::app::AppEngineConfig config(const std::filesystem::path& deviceFolder) {
    plat::app::AppEngineConfig c;
    c.dataFolder = deviceFolder;
    c.seed = 23;
    c.echoLog = false;
    std::string keyProblem;
    c.config = plat::app::loadAppConfig(
        {std::filesystem::path(SNIPER_REPO_CONTENT) / "config.json", localServer().address(),
         localServer().keyFile().string(), deviceFolder},
        [](const char*) { return std::optional<std::string>(); }, keyProblem);
    if (!keyProblem.empty()) throw std::runtime_error(keyProblem);
    return c;
  }

  plat::app::AppEngine engine_;
  plat::headless::ScriptDriver driver_;
};

// The way from the press on PLAY: the load chain's end (the hub ordered), the hub's first frame
// (its controller started and stepped, under the loading screen), and the first frame the hub is
// shown (the loading screen's hold over and gone, the hub's opening begun).
struct Milestones {
  Progress pressed, chainEnd, hubFirstFrame, hubShown;
};

Milestones pressPlay(Game& game) {
  Milestones m;
  m.pressed = {Clock::now(), game.frame()};
  // The tap's press and release frames, paced like the rest.
  auto began = Clock::now();
  game.tap(kPlay);
  if (game.paced) std::this_thread::sleep_until(began + std::chrono::duration<double>(2.0 / 60));
  auto mark = [&](Progress& p) { p = {Clock::now(), game.frame()}; };
  bool hubBeforeFrame = false;
  bool chainDone = false, hubStepped = false;
  game.stepUntil(
      [&] {
        StartSceanGameRunner* runner = StartSceanGameRunner::self.get();
        if (!chainDone && runner && runner->loadCompletedInRun()) {
          chainDone = true;
          mark(m.chainEnd);
        }
        // A scene loads at the end of a frame; its controller starts and updates in the next.
        if (!hubStepped && hubBeforeFrame) {
          hubStepped = true;
          mark(m.hubFirstFrame);
        }
        hubBeforeFrame = MainGameRuner::self() != nullptr;
        return hubStepped && runner && runner->loading && runner->loading->finished;
      },
      "the hub");
  // The frame that ended the hold took the screen away; the next is the first to show the hub.
  game.step();
  mark(m.hubShown);
  return m;
}

// The moments' sums over the iterations, from the press.
struct Totals {
  double ms[3] = {};
  double frames[3] = {};
};

// Manual time: the press to the hub's first frame, without the hold. The moments go to the totals.
void report(benchmark::State& state, const Milestones& m, Totals& totals) {
  state.SetIterationTime(std::chrono::duration<double>(m.hubFirstFrame.at - m.pressed.at).count());
  const Progress* moments[3] = {&m.chainEnd, &m.hubFirstFrame, &m.hubShown};
  for (int i = 0; i < 3; ++i) {
    totals.ms[i] += std::chrono::duration<double, std::milli>(moments[i]->at - m.pressed.at).count();
    totals.frames[i] += double(moments[i]->frame - m.pressed.frame);
  }
}

// Each moment as the mean over the iterations.
void counters(benchmark::State& state, const Totals& totals) {
  const char* names[3] = {"chain", "hub", "shown"};
  double n = double(state.iterations());
  for (int i = 0; i < 3; ++i) {
    state.counters[std::string(names[i]) + "_ms"] = totals.ms[i] / n;
    state.counters[std::string(names[i]) + "_frames"] = totals.frames[i] / n;
  }
}

// A returning player: the device folder holds the local file of a guest whose account is on the
// server, so PLAY signs in with that name and runs the chain.
void BM_PlayToHubReturningPlayer(benchmark::State& state) {
  TempFolder device("sniper-bench-start-device");
  {
    // The first sitting makes the guest and plays once; it is not measured.
    Game first(device.path());
    first.waitForStartScreen(kGuest);
    first.playAsGuest();
    pressPlay(first);
  }
  Totals totals;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(device.path());
    game->waitForStartScreen(kPlay);
    game->paced = state.range(0) != 0;
    state.ResumeTiming();
    report(state, pressPlay(*game), totals);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  counters(state, totals);
}

// A fresh guest: "Play as guest" first (its account made on the server), then PLAY.
void BM_PlayToHubFreshGuest(benchmark::State& state) {
  Totals totals;
  for (auto _ : state) {
    state.PauseTiming();
    auto device = std::make_unique<TempFolder>("sniper-bench-start-device");
    auto game = std::make_unique<Game>(device->path());
    game->waitForStartScreen(kGuest);
    game->playAsGuest();
    game->paced = state.range(0) != 0;
    state.ResumeTiming();
    report(state, pressPlay(*game), totals);
    state.PauseTiming();
    game.reset();
    device.reset();
    state.ResumeTiming();
  }
  counters(state, totals);
}

// Argument "paced": 0 frames back to back, 1 each frame at least 1/60 s of real time.
BENCHMARK(BM_PlayToHubReturningPlayer)
    ->ArgName("paced")
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_PlayToHubReturningPlayer)
    ->ArgName("paced")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_PlayToHubFreshGuest)
    ->ArgName("paced")
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_PlayToHubFreshGuest)
    ->ArgName("paced")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
