// A fresh guest's tutorial, end to end: the built sniper-server as a process on loopback with its
// own SQLite file, the game on the application engine without a window (its start scene, the guest
// sign-in, the loading screen, the hub), every step done as it asks through the script driver's
// taps and drags (the two builds finished with the seed gold, the scope fitted, the shop's tabs,
// the board, PLAY) to the mission's zoom choice, with the game started again on the same device
// half way to resume at the step reached.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "apps/sniper/components.h"
#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
#include "game/profile/static_value.h"
#include "game/tutorial/guide.h"
#include "platform/app/app_engine.h"
#include "platform/content/content.h"
#include "platform/headless/script_driver.h"
#include "platform/ui/graphic.h"
#include "server/access_keys.h"
#include "tests/server/server_process.h"

using namespace plat;

namespace {

constexpr const char* kGuest = "**/StartScreen(Clone)/LoginButtonGuest";
constexpr const char* kPlay = "**/StartScreen(Clone)/PlayButton";

class TutorialJourney : public testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    data_ = std::filesystem::temp_directory_path() /
            ("sniper-tutorial-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
    std::filesystem::create_directories(data_ / "device");
    key_ = server::AccessKeys::generate();
    int port = server::testing::freeLoopbackPort();
    server_ = std::make_unique<server::testing::ServerProcess>(
        SNIPER_SERVER_BIN, port, "sqlite:" + (data_ / "server.db").string(), key_);
    ASSERT_TRUE(server_->waitReady()) << "sniper-server does not answer";
    address_ = "http://127.0.0.1:" + std::to_string(port) + "//GetData.php";
  }
  void TearDown() override {
    stopGame();
    if (server_) server_->stop(SIGTERM);
    server_.reset();
    std::filesystem::remove_all(data_);
  }

  // The game on this device, from its start scene to the hub taking input.
  void startGame() {
    app::AppEngineConfig config;
    config.seed = 23;
    config.dataFolder = data_ / "device";
    config.config.serverUrl = address_;
    config.config.accessKey = key_;
    config.echoLog = false;
    config.paceRequests = true;
    engine_ = std::make_unique<app::AppEngine>(config);
    registerAllComponents();
    Content::load(engine_->world(), SNIPER_REPO_CONTENT);
    engine_->world().loadSceneAdditive("StartScean");
    driver_ = std::make_unique<headless::ScriptDriver>(*engine_);
    ASSERT_TRUE(waitFor([&] { return shown(kPlay) || shown(kGuest); }, 15)) << "the start screen shows";
    engine_->runFor(1.5);  // its buttons slide into place
    if (shown(kGuest)) {
      run(std::string("tap ") + kGuest);
      ASSERT_TRUE(waitFor([&] { return shown(kPlay); }, 15));
      engine_->runFor(1.5);
    }
    run(std::string("tap ") + kPlay);
    ASSERT_TRUE(waitFor([&] { return MainGameRuner::self() && !shown("**/LoadingScreen(Clone)"); }, 30))
        << "the hub opens";
    engine_->runFor(0.5);
    guide_ = engine_->world().findByPath("Guide")->getComponent<Guide>();
    ASSERT_NE(guide_, nullptr);
  }
  void stopGame() {
    driver_.reset();
    engine_.reset();
    guide_ = nullptr;
  }

  std::string run(const std::string& command) {
    auto r = driver_->execute(command);
    EXPECT_TRUE(r && r->ok) << command << ": " << (r ? r->value : "no answer");
    return r && r->ok ? r->value : "";
  }
  bool shown(const std::string& path) {
    GameObject* o = driver_->resolve(path);
    return o && o->activeInHierarchy();
  }
  std::string textAt(const std::string& path) {
    GameObject* o = driver_->resolve(path);
    auto* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  bool waitFor(const std::function<bool()>& done, double seconds) { return engine_->runUntil(done, seconds); }
  // Runs until the tutorial's progress has reached the server (no request in flight).
  void settle() { engine_->runFor(1); }
  std::string message() {
    GameObject* o = driver_->resolve("**/InfoWindow(Clone)/Panel/InfoTextFull");
    return o && o->activeInHierarchy() ? o->getComponent<Text>()->text() : "";
  }
  std::string boxOn() {
    GameObject* b = guide_->cubeOnScreen.get();
    return b && b->parentObject() ? b->parentObject()->name() : "";
  }
  std::string arrowOn() {
    GameObject* a = guide_->arrowOnScreen.get();
    return a && a->parentObject() ? a->parentObject()->name() : "";
  }
  CameraControlMain& camera() { return *CameraControlMain::self(); }

  // Steps 0 to 2: the privacy window, the welcome, the drag.
  void introduction() {
    ASSERT_TRUE(shown("**/PrivacyWindow(Clone)"));
    EXPECT_EQ(guide_->finsihedGuideNum, 0);
    auto tapped = driver_->execute("tap BenchWeaponCreft");
    EXPECT_TRUE(tapped && !tapped->ok) << "the privacy window takes the touch";
    EXPECT_EQ(camera().getOpenStation(), "");

    run("tap **/PrivacyWindow(Clone)/OKButton");
    EXPECT_EQ(guide_->finsihedGuideNum, 1);
    EXPECT_EQ(textAt("**/InfoWindowMiddle(Clone)/Panel/InfoText"),
              "Welcome, " + textAt("MainCanvas/SafeScreenArea/TopRow/PlayerName") +
                  "!\nLet's get your first rifle ready.");
    run("tap **/InfoWindowMiddle(Clone)/Panel/OkBt");
    EXPECT_EQ(guide_->finsihedGuideNum, 2);
    EXPECT_TRUE(shown("**/TouchAndMoveHint(Clone)"));
    EXPECT_EQ(message(), "Drag to look around the garage.");
    run("wait 1");
    // A new player's first day: the daily bonus window opened with the hub, under the tutorial's.
    if (shown("**/DailyBonusWindow(Clone)")) {
      run("drag 150 500 1100 500 0.6");
      EXPECT_EQ(guide_->finsihedGuideNum, 2) << "the daily window holds the garage";
      run("tap **/DailyBonusWindow(Clone)/BackButtonDailyBonus");
      run("wait 1");
    }
    // Far enough to bring the rifle station (a third of a turn to the right) into view.
    face("BenchWeaponCreft");
    EXPECT_EQ(guide_->finsihedGuideNum, 3);
    EXPECT_EQ(boxOn(), "BenchWeaponCreft");
    EXPECT_EQ(message(), "Tap the rifle station.");
  }

  // Does what the current step asks and checks that the next one is reached.
  void step(const std::string& command, int reached) {
    run(command);
    run("wait 1");
    EXPECT_EQ(guide_->finsihedGuideNum, reached) << command;
  }
  // Drags the garage round, as a player's finger would, until the station is straight ahead.
  void face(const std::string& station) {
    GameObject* o = driver_->resolve(station);
    ASSERT_NE(o, nullptr) << station;
    Vec3 d = o->transform().position() - camera().transform().position();
    float want = std::atan2(d.x, d.z) * 180 / 3.14159265f;
    float turn = std::remainder(want - camera().xAngle, 360.0f);
    // A drag across the screen's width turns by the sensitivity (160 degrees): split into strokes.
    float pixels = turn * 1920 / 160;
    while (std::abs(pixels) > 1) {
      float stroke = std::clamp(pixels, -1600.0f, 1600.0f);
      float from = stroke > 0 ? 160 : 1760;
      run("drag " + std::to_string(int(from)) + " 500 " + std::to_string(int(from + stroke)) + " 500 0.5");
      pixels -= float(int(from + stroke) - int(from));
    }
    run("wait 0.6");
  }
  std::string gold() { return textAt("MainCanvas/SafeScreenArea/TopRow/Gold"); }

  // Steps 3 to 7: the Bolt Rifle built and finished with gold.
  void rifleStation() {
    step("tap BenchWeaponCreft", 4);
    EXPECT_EQ(arrowOn(), "SetButton");
    EXPECT_EQ(textAt("**/BenchScreen(Clone)/Info/Name"), "Bolt Rifle");
    step("tap **/BenchScreen(Clone)/Parts/BuildPack/SetButton", 5);
    EXPECT_EQ(arrowOn(), "Queue1");
    step("tap **/BenchScreen(Clone)/Queue1", 6);
    EXPECT_EQ(arrowOn(), "SkipTime");
    step("tap **/BenchScreen(Clone)/BuildWindow/SkipTime", 7);
    run("tap **/ConfirmDialog(Clone)/Yes");
    run("wait 1");
    EXPECT_EQ(gold(), "50") << "the skip costs a tenth of the rifle's 500";
    EXPECT_EQ(arrowOn(), "BackButton");
    step("tap MainCanvas/SafeScreenArea/MainPanel/BackButton", 8);
    EXPECT_EQ(boxOn(), "BenchParts");
  }
  // Steps 8 to 12: the Hunter scope built and finished with the rest of the seed gold.
  void partsStation() {
    step("tap BenchParts", 9);
    EXPECT_EQ(arrowOn(), "SetButton");
    EXPECT_EQ(textAt("**/BenchScreen(Clone)/Parts/ItemName"), "Hunter 2-6x");
    step("tap **/BenchScreen(Clone)/Parts/BuildPack/SetButton", 10);
    step("tap **/BenchScreen(Clone)/Queue1", 11);
    step("tap **/BenchScreen(Clone)/BuildWindow/SkipTime", 12);
    run("tap **/ConfirmDialog(Clone)/Yes");
    run("wait 1");
    EXPECT_EQ(gold(), "20") << "50 + 30 of the guest's 100";
    step("tap MainCanvas/SafeScreenArea/MainPanel/BackButton", 13);
    EXPECT_EQ(boxOn(), "Bench");
  }

  std::filesystem::path data_;
  std::string key_, address_;
  std::unique_ptr<server::testing::ServerProcess> server_;
  std::unique_ptr<app::AppEngine> engine_;
  std::unique_ptr<headless::ScriptDriver> driver_;
  Guide* guide_ = nullptr;
};

}  // namespace

TEST_F(TutorialJourney, AFreshGuestDoesEveryStepInOrderUpToTheMissionsZoomChoice) {
  startGame();
  if (HasFatalFailure()) return;
  EXPECT_EQ(gold(), "100") << "the server's seed gold for a guest";
  introduction();
  if (HasFatalFailure()) return;
  rifleStation();
  // The player leaves the game: it loses the device's focus (the hub saves the purse) and ends.
  engine_->world().setApplicationFocus(false);
  settle();
  stopGame();

  // Started again on the same device: back at the step reached, through its station's box.
  startGame();
  if (HasFatalFailure()) return;
  EXPECT_EQ(guide_->finsihedGuideNum, 8) << "the step reached came back from the server";
  EXPECT_FALSE(shown("**/PrivacyWindow(Clone)"));
  EXPECT_EQ(boxOn(), "BenchParts");
  EXPECT_EQ(message(), "Tap the parts station.");
  if (shown("**/DailyBonusWindow(Clone)")) run("tap **/DailyBonusWindow(Clone)/BackButtonDailyBonus");
  // The parts station is behind the camera: the edge arrow shows the way round.
  run("wait 1");
  EXPECT_TRUE(guide_->edgeArrowOnScreen && guide_->edgeArrowOnScreen->activeSelf());
  face("BenchParts");
  EXPECT_FALSE(guide_->edgeArrowOnScreen->activeSelf()) << "in view, the box shows it";
  partsStation();

  // Steps 13 to 16: the scope fitted and the rifle selected at the assembly bench.
  face("Bench");
  step("tap Bench", 14);
  EXPECT_EQ(arrowOn(), "ScopeDr");
  step("tap **/AssemblyScreen(Clone)/Parts/ScopeDr", 15);
  run("select **/AssemblyScreen(Clone)/Parts/ScopeDr 0");
  EXPECT_EQ(textAt("**/AssemblyScreen(Clone)/Info/Scope"), "Selected scope: Hunter 2-6x");
  EXPECT_EQ(arrowOn(), "SetButton");
  step("tap **/AssemblyScreen(Clone)/Parts/SetButton", 16);
  step("tap MainCanvas/SafeScreenArea/MainPanel/BackButton", 17);

  // Steps 17 to 20: the gold shop's tabs.
  face("Safe");
  step("tap Safe", 18);
  EXPECT_EQ(arrowOn(), "Bonus");
  step("tap **/ShopWindow(Clone)/Bonus", 19);
  EXPECT_EQ(arrowOn(), "Weapons");
  step("tap **/ShopWindow(Clone)/Weapons", 20);
  step("tap MainCanvas/SafeScreenArea/MainPanel/BackButton", 21);
  EXPECT_EQ(boxOn(), "Table");

  // Steps 21 to 23: the board, an offer, PLAY.
  face("Table");
  step("tap Table", 22);
  EXPECT_EQ(message(), "Tap a mission picture.");
  run("tap Table/MissionBoard/BoardCanvas/MissionImage(Clone)");
  ASSERT_TRUE(waitFor([&] { return shown("**/MissionInfoPanel(Clone)"); }, 5));
  EXPECT_EQ(guide_->finsihedGuideNum, 23);
  EXPECT_EQ(arrowOn(), "PlayButton");
  run("tap **/MissionInfoPanel(Clone)/PlayButton");
  EXPECT_TRUE(StaticValue::guideZoom) << "the mission is to offer the zoom choice";
  ASSERT_TRUE(waitFor([&] { return shown("**/GameRunner"); }, 20)) << "the mission starts";
  run("wait 6");
  run("tap **/zoomButton");
  run("wait 1");
  EXPECT_TRUE(shown("**/ChooseScopeTypeWindow")) << "the first look through the scope asks how to zoom";
}
