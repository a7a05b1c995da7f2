#pragma once
// The hub as a player meets it: the shipped "MainGarage" content on the headless engine (fake wall
// clock, own data folder), under a start scene whose root carries the server channel, signed in
// as a fresh guest on the real game server over loopback. A small board fixture stands in for the
// mission board's offers, and a start controller stand-in records the scene switches.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apps/sniper/components.h"
#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
#include "game/hub/mission_board.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/formater.h"
#include "game/profile/static_value.h"
#include "game/startup/start_scene_links.h"
#include "platform/content/content.h"
#include "platform/core/application.h"
#include "platform/headless/engine.h"
#include "platform/input/input_driver.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/http_system.h"
#include "platform/scene/world.h"
#include "tests/e2e/e2e_env.h"
#include "tests/game/profile/channel_recorders.h"

namespace hub_testing {

using namespace std::chrono_literals;

class RecordingStartController : public plat::ComponentT<RecordingStartController>, public StartSceneLinks {
 public:
  static constexpr std::string_view kTypeName = "RecordingStartController";
  std::vector<std::string> calls;
  void loadSceen(int scene, std::string_view map) override {
    calls.push_back("loadSceen:" + std::to_string(scene) + ":" + std::string(map));
  }
  void restartScene(std::string_view, float) override {}
  void CountFinishedMissions() override { calls.push_back("CountFinishedMissions"); }
  void ConnectionError() override { calls.push_back("ConnectionError"); }
  bool signedIn = true;  // game services as the start screen last saw them
  bool signedInWhenArranged() const override { return signedIn; }
  void promptSignIn() override { calls.push_back("promptSignIn"); }
};

// Offers as the board would generate them: ids 0 … n - 1; placing records the open ones.
class FixtureBoard : public plat::ComponentT<FixtureBoard>, public MissionBoard {
 public:
  static constexpr std::string_view kTypeName = "FixtureBoard";
  std::vector<MisionInfoSc> offers;
  std::vector<int> placed;
  int opened = 0, closed = 0;
  FixtureBoard() {
    for (int i = 0; i < 8; ++i) {
      MisionInfoSc m;
      m.ID = i;
      offers.push_back(m);
    }
  }
  void awake() override { MissionBoard::setCurrent(this, this); }
  std::vector<MisionInfoSc>& onStart(const std::string&) override { return offers; }
  void placeOffers(std::vector<MisionInfoSc>& all) override {
    placed.clear();
    for (const auto& m : all)
      if (!m.finisfed && placed.size() < 6) placed.push_back(m.ID);
  }
  void OnStart() override { ++opened; }
  void onCloseWindow() override { ++closed; }
};

inline plat::TimePoint at(int y, unsigned m, unsigned d, int hour = 0, int minute = 0, int second = 0) {
  return plat::TimePoint(std::chrono::sys_days{std::chrono::year{y} / m / d}) + std::chrono::hours(hour) +
         std::chrono::minutes(minute) + std::chrono::seconds(second);
}

// The server's player row, by column, for the one account these tests make.
inline std::string playerColumn(const std::string& rows, int column) {
  std::string first = rows.substr(0, rows.find('\n'));
  std::vector<std::string> cols;
  std::size_t from = 0;
  for (std::size_t bar; (bar = first.find('|', from)) != std::string::npos; from = bar + 1)
    cols.push_back(first.substr(from, bar - from));
  return column < int(cols.size()) ? cols[std::size_t(column)] : "<none>";
}
// Columns of the player row in the snapshot.
constexpr int kMoney = 4, kGold = 5, kXp = 6, kSlotBought = 8, kDaysInRow = 12, kBonusName = 13;

// The pieces of a start scene the hub tests stand on: the shipped content, the root with the
// server channel and the recording stand-ins, and the board fixture.
struct StartRig {
  plat::Content* content = nullptr;
  SaveDataC* channel = nullptr;
  channel_testing::RecordingStartScene* startScene = nullptr;
  RecordingStartController* controller = nullptr;
  FixtureBoard* board = nullptr;
};
inline StartRig makeStartRig(plat::headless::Engine& engine) {
  plat::World& world = engine.world();
  world.addSystem<plat::net::HttpSystem>(std::make_unique<plat::net::CurlHttpClient>());
  world.makeCurrent();
  StartRig rig;
  rig.content = &plat::Content::load(world, SNIPER_REPO_CONTENT);
  plat::Scene& start = world.createScene("StartScean");
  plat::GameObject& root = world.createObjectIn(start, "StartRoot");
  root.setTag("MainClass");
  rig.channel = &root.addComponent<SaveDataC>();
  rig.startScene = &root.addComponent<channel_testing::RecordingStartScene>();
  rig.startScene->chain = rig.channel;
  rig.channel->setStartSceen(rig.startScene);
  rig.controller = &root.addComponent<RecordingStartController>();
  rig.board = &world.createObjectIn(start, "Board").addComponent<FixtureBoard>();
  engine.step();
  return rig;
}

// The rows of one table of the server's snapshot: 1 stations (user, kind, level, start, paid),
// 2 owned rifles, 3 owned parts, 4 build queues (seq, user, kind, rifle, part, name, kind, start, paid).
inline std::vector<std::string> snapshotBlock(const std::string& snapshot, int block) {
  std::size_t from = 0;
  for (int i = 0; i < block; ++i) from = snapshot.find("--\n", from) + 3;
  std::size_t to = snapshot.find("--\n", from);
  std::vector<std::string> rows;
  std::string text = snapshot.substr(from, to - from);
  for (std::size_t a = 0, b; (b = text.find('\n', a)) != std::string::npos; a = b + 1)
    rows.push_back(text.substr(a, b - a));
  return rows;
}

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticValue::reset();
    registerAllComponents();
    StartRig r = makeStartRig(engine);
    content = r.content;
    channel = r.channel;
    startScene = r.startScene;
    controller = r.controller;
    board = r.board;
  }
  void TearDown() override { StaticValue::reset(); }

  plat::World& world() { return engine.world(); }

  // Steps frames (real time passes for the server's answers) until done holds.
  // With frameSleep at the frame time the engine's clocks keep pace with the wall clock.
  bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s,
            std::chrono::milliseconds frameSleep = 1ms) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      engine.step();
      if (done()) return true;
      std::this_thread::sleep_for(frameSleep);
    }
    return false;
  }
  bool settle() {
    auto& client = plat::net::HttpSystem::of(world()).client();
    return pump([&] { return client.inFlight() == 0; });
  }
  // A fresh guest account through the load chain, as the start screen makes one.
  void signInGuest() {
    channel->GetData(std::to_string(channel->uDat.userId), "", TransportData::dataTrasport::getGuestNewUN,
                     startScene);
    ASSERT_TRUE(settle());
    std::string name = "gh" + std::to_string(std::stoi(startScene->newestGuest.substr(2)) + 1);
    channel->GetData(name, name, TransportData::dataTrasport::newUser, startScene);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(channel->uDat.idMain.has_value());
  }
  // The hub scene built and started; the loading screen's end unlocks it when asked.
  // `beforeStart` changes the hub's scene-set fields before its scene starts.
  MainGameRuner& openHub(bool loadingScreenEnds = true,
                         const std::function<void(MainGameRuner&)>& beforeStart = {}) {
    // A fresh account's first visit opens the first day's bonus, which holds the hub: tests about
    // other things come on a day the player has already been in, unless they set the day.
    if (channel->uDat.lastLogInTime.empty() && !firstVisit)
      channel->uDat.lastLogInTime = Formater::FormatTime(engine.wallClock().utcNow());
    plat::Scene& s = world().createScene("MainGarage");
    world().setActiveScene(s);
    content->buildScene("MainGarage", s);
    // The scene's own board made itself current as it woke; these tests watch the hub's calls.
    MissionBoard::setCurrent(board, board);
    // The hub's own tests see it without its tutorial, as a player past the tutorial does.
    if (!withTutorial)
      if (plat::GameObject* guide = world().findByPath("Guide")) world().destroy(*guide);
    if (beforeStart) beforeStart(*world().findByPath("HubRunner")->getComponent<MainGameRuner>());
    engine.step();
    MainGameRuner* hub = MainGameRuner::self();
    EXPECT_NE(hub, nullptr);
    if (loadingScreenEnds) hub->StartAllAinmations();
    engine.step();
    return *hub;
  }
  std::string serverRows() { return rig.backend.snapshot(); }

  bool firstVisit = false;  // keep a fresh account's empty last sign-in
  bool withTutorial = false;
  e2e::Rig rig;
  plat::headless::Engine engine{plat::headless::EngineConfig{.wallClockStart = at(2026, 3, 10, 12)}};
  plat::Content* content = nullptr;
  SaveDataC* channel = nullptr;
  channel_testing::RecordingStartScene* startScene = nullptr;
  RecordingStartController* controller = nullptr;
  FixtureBoard* board = nullptr;
};

}  // namespace hub_testing
