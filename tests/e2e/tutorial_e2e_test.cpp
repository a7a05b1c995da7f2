// A fresh guest's tutorial, end to end: the built sniper-server as a process on loopback with its
// own SQLite file, the game on the application engine without a window (its start scene, the guest
// sign-in, the loading screen, the hub), every step done as it asks through the script driver's
// taps and drags, and the game started again on the same device to resume at the step reached.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "apps/sniper/components.h"
#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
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
    // Far enough to bring the rifle station (a third of a turn to the right) into view.
    run("drag 150 500 1100 500 0.6");
    EXPECT_EQ(guide_->finsihedGuideNum, 3);
    EXPECT_EQ(boxOn(), "BenchWeaponCreft");
    EXPECT_EQ(message(), "Tap the rifle station.");
  }

  std::filesystem::path data_;
  std::string key_, address_;
  std::unique_ptr<server::testing::ServerProcess> server_;
  std::unique_ptr<app::AppEngine> engine_;
  std::unique_ptr<headless::ScriptDriver> driver_;
  Guide* guide_ = nullptr;
};

}  // namespace

TEST_F(TutorialJourney, AFreshGuestIsLedFromThePrivacyWindowAndResumesWhereItLeftOff) {
  startGame();
  if (HasFatalFailure()) return;
  introduction();
  if (HasFatalFailure()) return;
  settle();
  stopGame();

  startGame();
  if (HasFatalFailure()) return;
  EXPECT_EQ(guide_->finsihedGuideNum, 3) << "the step reached came back from the server";
  EXPECT_FALSE(shown("**/PrivacyWindow(Clone)"));
  EXPECT_EQ(boxOn(), "BenchWeaponCreft");
  EXPECT_EQ(message(), "Tap the rifle station.");
}
