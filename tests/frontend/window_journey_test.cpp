// A new player's way in through the window's front door, with the mouse: the game on the
// application engine at its start scene, against the real game server on loopback (SQLite),
// clicked through "Play as guest" and PLAY at the buttons' places on screen, into the hub, past
// the tutorial's privacy window and welcome, where a drag turns the camera and a click on the
// table opens the board. The clicks and the drag are
// SDL events in the window's own queue, as a mouse makes them; the driver only reads state back.
// Skipped where no display can be had.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "apps/sniper/components.h"
#include "frontend/sign_in_dialog.h"
#include "frontend/window.h"
#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
#include "platform/app/app_engine.h"
#include "platform/content/content.h"
#include "platform/headless/script_driver.h"
#include "platform/physics/collider.h"
#include "platform/ui/rect_transform.h"
#include "server/access_keys.h"
#include "server/game_server.h"
#include "server/request_log.h"
#include "tests/server/harness.h"

using namespace plat;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kGuest = "**/StartScreen(Clone)/LoginButtonGuest";
constexpr const char* kPlay = "**/StartScreen(Clone)/PlayButton";
constexpr const char* kTopRow = "MainCanvas/SafeScreenArea/TopRow/";

// Keeps SDL's video and the OpenGL library loaded until the process ends, so that what the system's
// graphics libraries keep for the process's life is reported under their names (and suppressed by
// window_lsan.supp) rather than as frames of libraries already unloaded.
struct KeepGraphicsLoaded : testing::Environment {
  void SetUp() override {
    if (frontend::displayAvailable() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
const auto* const kKeepGraphicsLoaded = testing::AddGlobalTestEnvironment(new KeepGraphicsLoaded);

// The game server on a fresh SQLite store, serving on a free loopback port.
class LocalServer {
 public:
  LocalServer() : key_(server::AccessKeys::generate()), log_([](const std::string&) {}) {
    std::string reason;
    auto keys = server::AccessKeys::fromList({key_}, &reason);
    if (!keys) throw std::runtime_error(reason);
    server_ = std::make_unique<server::GameServer>(server::ServerConfig{.threads = 4}, std::move(*keys),
                                                   fresh_.store(), log_);
    if (!server_->bind(&reason)) throw std::runtime_error(reason);
    server_->start();
  }
  ~LocalServer() { server_->stop(); }
  std::string address() const {
    return "http://127.0.0.1:" + std::to_string(server_->port()) + "//GetData.php";
  }
  const std::string& key() const { return key_; }

 private:
  server::testing::FreshStore fresh_;
  std::string key_;
  server::RequestLog log_;
  std::unique_ptr<server::GameServer> server_;
};

class WindowJourneyTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!frontend::displayAvailable()) GTEST_SKIP() << "no display";
    static int run = 0;
    data_ = std::filesystem::temp_directory_path() /
            ("sniper-window-journey-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
    std::filesystem::create_directories(data_);
    server_ = std::make_unique<LocalServer>();

    app::AppEngineConfig config;
    config.seed = 23;
    config.dataFolder = data_;
    config.config.serverUrl = server_->address();
    config.config.accessKey = server_->key();
    config.echoLog = false;
    // Frames are stepped as fast as the window draws them; in-flight requests get real time.
    config.paceRequests = true;
    engine_ = std::make_unique<app::AppEngine>(config);

    window_ = std::make_unique<frontend::Window>(
        engine_->world(),
        frontend::WindowConfig{.width = kWidth, .height = kHeight, .vsync = false, .audio = false});
    std::string error;
    if (!window_->open(error)) {
      window_.reset();
      FAIL() << "a display is named but no window opens: " << error;
    }
    registerAllComponents();
    Content::load(engine_->world(), SNIPER_REPO_CONTENT);
    engine_->world().loadSceneAdditive("StartScean");
    signIn_ = std::make_unique<frontend::SignInDialog>(engine_->world(), engine_->gameServices());
    engine_->setFrameHook([this](float dt) {
      window_->pollEvents();
      signIn_->update();
      window_->drawFrame(dt);
    });
    driver_ = std::make_unique<headless::ScriptDriver>(*engine_);
  }
  void TearDown() override {
    if (engine_) engine_->setFrameHook(nullptr);
    driver_.reset();
    signIn_.reset();
    window_.reset();
    engine_.reset();
    server_.reset();
    if (!data_.empty()) std::filesystem::remove_all(data_);
  }

  // A driver command's value; a failed command fails the test.
  std::string run(const std::string& command) {
    auto r = driver_->execute(command);
    EXPECT_TRUE(r && r->ok) << command << ": " << (r ? r->value : "no answer");
    return r && r->ok ? r->value : "";
  }
  bool shown(const std::string& path) {
    GameObject* o = driver_->resolve(path);
    return o && o->activeInHierarchy();
  }
  bool waitFor(const std::function<bool()>& done, double seconds) { return engine_->runUntil(done, seconds); }

  // The window point (origin top left) of a point of the world's screen (pixels, origin bottom left).
  SDL_Point windowPoint(Vec2 screen) const {
    float sx = float(kWidth) / float(window_->pixelWidth()),
          sy = float(kHeight) / float(window_->pixelHeight());
    return {int(screen.x * sx + 0.5f), int((float(window_->pixelHeight()) - screen.y) * sy + 0.5f)};
  }
  // Where a player sees the centre of an on-screen control.
  std::optional<SDL_Point> controlPoint(const std::string& path) {
    GameObject* o = driver_->resolve(path);
    auto* rect = o ? o->getComponent<RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    auto c = rect->worldCorners();
    return windowPoint({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
  }
  // Where a player sees the centre of an object's collider through `camera`; none when behind it
  // or outside the window.
  std::optional<SDL_Point> objectPoint(const std::string& path, const Camera& camera) {
    GameObject* o = driver_->resolve(path);
    auto* collider = o ? o->getComponent<Collider>() : nullptr;
    if (!collider) return std::nullopt;
    Vec3 p = camera.worldToScreenPoint(o->transform().transformPoint(collider->center()));
    if (p.z <= 0) return std::nullopt;
    SDL_Point w = windowPoint({p.x, p.y});
    if (w.x < 0 || w.y < 0 || w.x >= kWidth || w.y >= kHeight) return std::nullopt;
    return w;
  }

  static void mouse(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = at.x;
      e.motion.y = at.y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = at.x;
      e.button.y = at.y;
    }
    SDL_PushEvent(&e);
  }
  // The mouse goes there, presses and lets go a few frames later.
  void click(SDL_Point at) {
    mouse(SDL_MOUSEMOTION, at);
    engine_->step();
    mouse(SDL_MOUSEBUTTONDOWN, at);
    engine_->steps(3);
    mouse(SDL_MOUSEBUTTONUP, at);
    engine_->steps(3);
  }
  // Pressed at `from`, moved to `to` over `frames` frames, let go there.
  void drag(SDL_Point from, SDL_Point to, int frames) {
    mouse(SDL_MOUSEMOTION, from);
    engine_->step();
    mouse(SDL_MOUSEBUTTONDOWN, from);
    engine_->step();
    for (int i = 1; i <= frames; ++i) {
      mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames});
      engine_->step();
    }
    mouse(SDL_MOUSEBUTTONUP, to);
    engine_->steps(3);
  }

  // Clicks the start screen's control at `path` once it shows and has come to rest.
  void clickControl(const std::string& path) {
    ASSERT_TRUE(waitFor([&] { return shown(path); }, 10)) << path << " never shows";
    engine_->runFor(1.5);  // the start screen's buttons slide into place
    auto at = controlPoint(path);
    ASSERT_TRUE(at) << path << " has no place on screen";
    click(*at);
  }

  std::filesystem::path data_;
  std::unique_ptr<LocalServer> server_;
  std::unique_ptr<app::AppEngine> engine_;
  std::unique_ptr<frontend::Window> window_;
  std::unique_ptr<frontend::SignInDialog> signIn_;
  std::unique_ptr<headless::ScriptDriver> driver_;
};

}  // namespace

TEST_F(WindowJourneyTest, GuestClicksReachTheHubWhoseCameraTurnsAndWhoseTableOpensTheBoard) {
  clickControl(kGuest);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitFor([&] { return run("text **/StartScreen(Clone)/PlayerName") == "gh1"; }, 15))
      << "the server's first guest is gh1; the name reads " << run("text **/StartScreen(Clone)/PlayerName");
  EXPECT_FALSE(shown("HubRunner")) << "signing in alone does not leave the start screen";

  clickControl(kPlay);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitFor([&] { return shown("**/LoadingScreen(Clone)"); }, 10))
      << "PLAY shows the loading screen";
  ASSERT_TRUE(waitFor([&] { return MainGameRuner::self() && !shown("**/LoadingScreen(Clone)"); }, 30))
      << "the hub opens";
  // The tutorial's privacy window and welcome hold the garage until their OK is clicked.
  clickControl("**/PrivacyWindow(Clone)/OKButton");
  if (HasFatalFailure()) return;
  clickControl("**/InfoWindowMiddle(Clone)/Panel/OkBt");
  if (HasFatalFailure()) return;
  // A new player's first visit also opens the first day's bonus, which holds the hub until collected.
  EXPECT_FALSE(MainGameRuner::self()->canSelectObject());
  clickControl("**/DailyBonusWindow(Clone)/BackButtonDailyBonus");
  if (HasFatalFailure()) return;
  // The tutorial's drag step: the garage turns, and its stations wait for the drag.
  ASSERT_TRUE(waitFor([&] { return MainGameRuner::self()->rotateEnable; }, 5)) << "the hub takes drags";
  EXPECT_FALSE(MainGameRuner::self()->canSelectObject());
  EXPECT_TRUE(waitFor([&] { return run(std::string("text ") + kTopRow + "Money") == "1,200"; }, 5))
      << "the starting 1,000 and the day's 200 counted up";
  EXPECT_EQ(run(std::string("text ") + kTopRow + "Gold"), "100");
  EXPECT_EQ(run(std::string("text ") + kTopRow + "PlayerLevel"), "1");

  // A drag across the garage, below the top row and away from every control, turns the camera
  // and opens nothing.
  CameraControlMain* view = CameraControlMain::self();
  ASSERT_TRUE(view);
  float yaw = view->xAngle;
  drag({500, 480}, {700, 480}, 20);
  float turned = view->xAngle - yaw;
  if (turned < -180) turned += 360;
  EXPECT_GT(turned, 5.f) << "dragged right: the camera turns right";
  EXPECT_EQ(view->getOpenStation(), "") << "a drag is not a click";
  EXPECT_FALSE(shown("Table/TableCam"));
  EXPECT_TRUE(MainGameRuner::self()->canSelectObject()) << "with the drag done, stations can be opened";

  auto* camera = view->getComponent<Camera>();
  ASSERT_TRUE(camera);
  auto table = objectPoint("Table", *camera);
  ASSERT_TRUE(table) << "the table is in view after the turn";
  engine_->runFor(0.6);  // a click right after a drag's release is not taken for a tap
  click(*table);
  EXPECT_EQ(view->getOpenStation(), "Table");
  EXPECT_TRUE(shown("Table/TableCam")) << "the board's camera is on";
  EXPECT_FALSE(shown("HubCamera")) << "the garage camera is off";
  EXPECT_TRUE(waitFor([&] { return shown("Table/MissionBoard/BoardCanvas/MissionImage(Clone)"); }, 5))
      << "the board shows its offers";
}
