// The start scene against the real game server on loopback (SQLite, behind the fault proxy): a
// player's way from a fresh device to the hub, back again on the next start, through a sign-out,
// a game-services take-over of a guest, and a connection lost in the middle of the load chain.
// The hub is the small fixture of the start-scene tests.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/profile/formater.h"
#include "game/profile/save_and_load_data.h"
#include "platform/net/curl_http_client.h"
#include "tests/e2e/e2e_env.h"
#include "tests/game/startup/start_rig.h"

using startup_testing::StartRig;
using Answer = plat::ScriptedGameServices::Answer;
using namespace std::chrono_literals;

namespace {

constexpr const char* kPlay = "**/StartScreen(Clone)/PlayButton";
constexpr const char* kGuest = "**/StartScreen(Clone)/LoginButtonGuest";
constexpr const char* kSignIn = "**/StartScreen(Clone)/LoginButtonGoogle";

// A device folder that outlives one run of the game.
class DeviceFolder {
 public:
  DeviceFolder() {
    static int n = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("sniper-start-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(path_);
  }
  ~DeviceFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class StartAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveDataC::serverAddress = rig.address();
    SaveDataC::chKe = rig.backend.key();
  }
  void TearDown() override {
    SaveDataC::serverAddress.clear();
    SaveDataC::chKe.clear();
  }
  // One run of the game on this device; `before` sets up its game services.
  std::unique_ptr<StartRig> launch(const std::function<void(StartRig&)>& before = {}) {
    plat::headless::EngineConfig config;
    config.dataFolder = folder.path();
    auto game = std::make_unique<StartRig>(config, std::make_unique<plat::net::CurlHttpClient>());
    if (before) before(*game);
    game->start();
    return game;
  }
  // Steps the game (the server answers in real time) until `done`, at most 15 s of the machine's time.
  static bool pump(StartRig& game, const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < until) {
      game.engine.step();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // In the hub, its opening played and its input unlocked.
  static bool inHub(StartRig& game) {
    return game.hub() && game.hub()->animationsStarted == 1 && !game.hub()->inputLocked;
  }
  static bool settled(StartRig& game) {
    return pump(game,
                [&] { return plat::net::HttpSystem::of(game.engine.world()).client().inFlight() == 0; });
  }
  // A fresh guest as the start screen makes one; answers its account number.
  std::int32_t newGuest(StartRig& game) {
    EXPECT_TRUE(pump(game, [&] { return game.exists(kGuest); }));
    EXPECT_EQ(game.run(std::string("tap ") + kGuest), "ok");
    EXPECT_TRUE(pump(game, [&] { return game.channel().uDat.userId > 0 && game.channel().uDat.idMain; }));
    EXPECT_TRUE(settled(game));
    return game.channel().uDat.userId;
  }
  void play(StartRig& game) {
    ASSERT_TRUE(pump(game, [&] { return game.exists(kPlay); }));
    ASSERT_EQ(game.run(std::string("tap ") + kPlay), "ok");
    ASSERT_TRUE(pump(game, [&] { return inHub(game); }));
  }
  // Owned items the server keeps for the account, added through its own requests.
  void giveRifleAndScope(StartRig& game) {
    SaveDataC& c = game.channel();
    GunItem rifle;
    rifle.itemName = "M6";
    rifle.building = true;
    rifle.mag = rifle.scope = rifle.bipod = rifle.bullets = -1;
    c.uDat.gunB.push_back(rifle);
    c.SaveData(TransportData::dataTrasport::AddGun);
    PartsItem scope;
    scope.nameParts = "Scope8x";
    scope.type = PartsItem::partsType::scope;
    scope.building = true;
    c.uDat.partsB.push_back(scope);
    c.SaveData(TransportData::dataTrasport::AddParts);
    ASSERT_TRUE(settled(game));
    ASSERT_GT(c.uDat.gunB.back().gunId, 0);
  }

  e2e::Rig rig;
  DeviceFolder folder;
};

}  // namespace

TEST_F(StartAgainstServer, FreshGuestPlaysIntoTheHubAndComesBackNextTime) {
  std::int32_t account = 0;
  {
    auto game = launch();
    account = newGuest(*game);
    EXPECT_EQ(SaveAndLoadData::LoadData(game->engine.dataFolder())->playerName, "gh1");
    EXPECT_EQ(game->channel().uDat.userN, "gh1");
    // The guest's own chain ran before play and did not count: still on the start screen.
    EXPECT_EQ(game->engine.world().findScene("MainGarage"), nullptr);
    EXPECT_EQ(game->text("**/StartScreen(Clone)/PlayerName"), "gh1");
    play(*game);
    EXPECT_EQ(game->channel().uDat.userId, account);
    EXPECT_EQ(game->channel().uDat.money, 1000);
    EXPECT_EQ(game->channel().uDat.gold, 100);
    EXPECT_FALSE(game->exists("**/StartScreen(Clone)"));
    EXPECT_FALSE(game->exists("**/LoadingScreen(Clone)"));
  }
  // The next start finds the local file and plays without any sign-in.
  auto again = launch();
  ASSERT_TRUE(pump(*again, [&] { return again->exists(kPlay); }));
  EXPECT_EQ(again->text("**/StartScreen(Clone)/PlayerName"), "gh1");
  play(*again);
  EXPECT_EQ(again->channel().uDat.userId, account);
  EXPECT_EQ(again->services->requests(), std::vector<bool>{false});
}

// A second guest on another device gets the next number.
TEST_F(StartAgainstServer, GuestNumbersAreNotGivenTwice) {
  auto first = launch();
  std::int32_t a = newGuest(*first);
  DeviceFolder otherFolder;
  plat::headless::EngineConfig config;
  config.dataFolder = otherFolder.path();
  StartRig second(config, std::make_unique<plat::net::CurlHttpClient>());
  second.start();
  std::int32_t b = newGuest(second);
  EXPECT_NE(a, b);
  EXPECT_EQ(SaveAndLoadData::LoadData(second.engine.dataFolder())->playerName, "gh2");
}

// Signing out to the start screen and in again loads the same account once, not twice over.
TEST_F(StartAgainstServer, SignOutAndInAgainGiveTheSameLists) {
  auto game = launch();
  newGuest(*game);
  play(*game);
  giveRifleAndScope(*game);
  // A rifle in the build queue of the rifle station, as the bench queues one.
  SaveDataC& c = game->channel();
  GunItem building;
  building.itemName = "M9";
  building.mag = building.scope = building.bipod = building.bullets = -1;
  c.uDat.gunB.push_back(building);
  MechanicQueue row;
  row.name = "M9";
  row.mechanic = c.mechanicStation.MechanicId;
  row.startBuild = Formater::FormatTime(std::string("3/7/2021 4:05:09 PM"));
  c.mechanicStation.MechanicQueue.push_back(row);
  c.SaveData(TransportData::dataTrasport::AddGunQueue);
  ASSERT_TRUE(settled(*game));
  ASSERT_FALSE(c.mechanicStation.MechanicQueue.back().QueueId.empty());
  game->runner().loadSceen(3, "");
  ASSERT_TRUE(pump(*game, [&] {
    return game->engine.world().sceneCount() == 1 && game->exists(kPlay) &&
           !game->exists("**/LoadingScreen(Clone)");
  }));
  EXPECT_EQ(game->hub(), nullptr);
  ASSERT_EQ(game->run(std::string("tap ") + kPlay), "ok");
  ASSERT_TRUE(pump(*game, [&] { return inHub(*game); }));
  ASSERT_TRUE(settled(*game));
  EXPECT_EQ(c.uDat.gunB.size(), 2u);
  EXPECT_EQ(c.uDat.partsB.size(), 1u);
  EXPECT_EQ(c.mechanicStation.MechanicQueue.size(), 1u);
  EXPECT_TRUE(c.partsStation.partsQueue.empty());
}

// A game-services sign-in on a guest's device takes the guest over: same account, the local guest
// name emptied, and the next start signs in with game services alone.
TEST_F(StartAgainstServer, GameServicesTakeOverAGuest) {
  std::int32_t guestAccount = 0;
  {
    auto game = launch();
    guestAccount = newGuest(*game);
    giveRifleAndScope(*game);
    game->services->setAccount({"Ann", "gs-ann"});
    ASSERT_TRUE(pump(*game, [&] { return game->exists(kSignIn); }));
    ASSERT_EQ(game->run(std::string("tap ") + kSignIn), "ok");
    game->services->queueAnswer(Answer::Success);
    ASSERT_TRUE(pump(*game, [&] { return game->text("**/StartScreen(Clone)/PlayerName") == "Ann"; }));
    play(*game);
    EXPECT_EQ(game->channel().uDat.userId, guestAccount);
    EXPECT_EQ(SaveAndLoadData::LoadData(game->engine.dataFolder())->playerName, "");
    ASSERT_TRUE(settled(*game));
    EXPECT_EQ(game->channel().uDat.gunB.size(), 1u);
  }
  auto again = launch([](StartRig& g) {
    g.services->setAccount({"Ann", "gs-ann"});
    g.services->queueAnswer(Answer::Success);
  });
  ASSERT_TRUE(pump(*again, [&] { return again->text("**/StartScreen(Clone)/PlayerName") == "Ann"; }));
  play(*again);
  EXPECT_EQ(again->channel().uDat.userId, guestAccount);
}

// The server fails the owned-rifles request of the chain: the error window shows over the start
// screen and the hub waits; the reconnect replays it and the chain ends in the hub.
TEST_F(StartAgainstServer, ConnectionLostInTheChainShowsTheWindowAndReconnectLeadsToTheHub) {
  auto game = launch();
  newGuest(*game);
  giveRifleAndScope(*game);
  rig.proxy.setFault(e2e::Fault::Status500, typeNumber(TransportData::dataTrasport::GunInfo));
  ASSERT_EQ(game->run(std::string("tap ") + kPlay), "ok");
  ASSERT_TRUE(pump(*game, [&] { return game->exists("**/ConnectionErrorWindow(Clone)"); }));
  EXPECT_EQ(game->text("**/ConnectionErrorWindow(Clone)/Message"), "Connection to the server was lost.");
  ASSERT_TRUE(settled(*game));
  for (int i = 0; i < 120; ++i) game->engine.step();
  EXPECT_EQ(game->engine.world().findScene("MainGarage"), nullptr);
  EXPECT_TRUE(game->channel().ConnectionErrorStop);
  rig.proxy.setFault(e2e::Fault::None);
  ASSERT_EQ(game->run("tap **/ConnectionErrorWindow(Clone)/RecconectButton"), "ok");
  ASSERT_TRUE(pump(*game, [&] { return inHub(*game); }));
  EXPECT_FALSE(game->exists("**/ConnectionErrorWindow(Clone)"));
  EXPECT_FALSE(game->channel().ConnectionErrorStop);
  EXPECT_EQ(game->channel().uDat.gunB.size(), 1u);
}
