// Playing the Mountain mission in the window as a person would: events in SDL's queue (mouse,
// wheel, keys), the window turning them into the game's input, and the game's state read back
// through the script driver. Skipped where no display can be had.

#include <gtest/gtest.h>

#include <memory>

#include "apps/sniper/components.h"
#include "frontend/window.h"
#include "apps/sniper/play_setup.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"

using namespace plat;

namespace {

// Keeps SDL's video and the OpenGL library loaded until the process ends, so that what the system's
// graphics libraries keep for the process's life is reported under their names (and suppressed by
// window_lsan.supp) rather than as frames of libraries already unloaded.
struct KeepGraphicsLoaded : testing::Environment {
  void SetUp() override {
    // SDL counts subsystem starts, and no quit matches this one, so video stays up when a test's
    // window closes. The null path asks SDL for the default OpenGL library.
    if (frontend::displayAvailable() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
// GoogleTest takes ownership of the environment. Registering it during static initialization puts
// its SetUp before the first test.
const auto* const kKeepGraphicsLoaded = testing::AddGlobalTestEnvironment(new KeepGraphicsLoaded);

struct WindowPlayTest : testing::Test {
  // Declared first so that it is destroyed last: the window and the driver are both built on this
  // engine.
  headless::Engine engine{{.echoLog = false}};
  std::unique_ptr<frontend::Window> window;
  std::unique_ptr<headless::ScriptDriver> driver;

  void SetUp() override {
    if (!frontend::displayAvailable()) GTEST_SKIP() << "no display";
    registerAllComponents();
    Content& content = Content::load(engine.world(), SNIPER_REPO_CONTENT);
    play::PlayOptions options;
    std::string error;
    options.offer = play::parseOfferSpec("killTarget:Frank_Lee", error);
    ASSERT_TRUE(options.offer) << error;
    options.settings.sensitivity = 160;  // the local file's default
    play::setUpMission(engine, options, "Mountain",
                       [&content](World&, Scene& s) { content.buildScene("Mountain", s); });
    window = std::make_unique<frontend::Window>(
        engine.world(), frontend::WindowConfig{.width = 1280, .height = 720, .vsync = false, .audio = false});
    if (!window->open(error)) {
      window.reset();
      FAIL() << "a display is named but no window opens: " << error;
    }
    // Pushed events wait in SDL's queue until a frame runs this hook, so a test must step the
    // engine after pushing.
    engine.setFrameHook([this](float dt) {
      window->pollEvents();
      window->drawFrame(dt);
    });
    driver = std::make_unique<headless::ScriptDriver>(engine);
    play::addPlayCommands(*driver, engine);
    // The hook is already set, so these four seconds are polled and drawn like any others.
    engine.runFor(4);  // the rifle's opening
  }
  void TearDown() override {
    // TearDown runs even after a skip or a failed SetUp. The hook uses the window pointer, so it
    // is cleared before the window goes.
    engine.setFrameHook(nullptr);
    window.reset();
  }

  std::string run(const std::string& command) {
    auto r = driver->execute(command);
    EXPECT_TRUE(r && r->ok) << command << ": " << (r ? r->value : "no answer");
    return r ? r->value : "";
  }
  // std::stof throws when the answer does not start with a number, which fails the test instead of
  // yielding a made-up value.
  float number(const std::string& command) { return std::stof(run(command)); }
  float view(const char* field) {
    return number(std::string("get **/ViewController ControlCamera ") + field);
  }
  bool flag(const char* field) {
    return run(std::string("get **/ViewController ControlCamera ") + field) == "true";
  }

  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  // Press and release fall in different frames, so the key is down for one whole step; `frames`
  // counts the steps after the release.
  void key(SDL_Keycode k, int frames = 20) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    push(e);
    engine.step();
    e.type = SDL_KEYUP;
    push(e);
    engine.steps(frames);
  }
  // Only queues the event; the caller steps. SDL_Event is a union, so just the member that matches
  // the type is filled.
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  }
  void wheelNotch(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.preciseY = float(y);
    push(e);
  }
  void scopeIn() {
    key(SDLK_z);
    ASSERT_TRUE(flag("zoomIn")) << "Z looks through the scope";
  }
};

}  // namespace

TEST_F(WindowPlayTest, ADragTurnsTheScopeView) {
  scopeIn();
  float x = view("xAngle"), y = view("yAngle");
  mouse(SDL_MOUSEMOTION, 500, 400);
  mouse(SDL_MOUSEBUTTONDOWN, 500, 400);
  engine.step();
  // Ten moves of (20, -5) lead from (500, 400) to (700, 350), the release point. Window y grows
  // downwards, so the falling y is an upward drag.
  for (int i = 1; i <= 10; ++i) {
    mouse(SDL_MOUSEMOTION, 500 + 20 * i, 400 - 5 * i);
    engine.step();
  }
  mouse(SDL_MOUSEBUTTONUP, 700, 350);
  engine.steps(5);
  EXPECT_GT(view("xAngle"), x + 0.5f) << "dragged right: turned right";
  EXPECT_LT(view("yAngle"), y) << "dragged up: the pitch goes the finger's way";
}

TEST_F(WindowPlayTest, OneWheelNotchZoomsOneStep) {
  scopeIn();
  const std::string zoom = "get **/ScopeHunter Scope curentZoom";
  float before = number(zoom);
  mouse(SDL_MOUSEMOTION, 640, 360);
  wheelNotch(1);
  engine.steps(30);
  EXPECT_FLOAT_EQ(number(zoom), before + 1) << "one notch, one step";
  // Both notches are queued before a frame runs, so they must add up rather than count as one: 1 +
  // 2 = 3 steps above the start.
  wheelNotch(1);
  wheelNotch(1);
  engine.steps(30);
  EXPECT_FLOAT_EQ(number(zoom), before + 3) << "two quick notches, two steps";
  wheelNotch(-1);
  engine.steps(30);
  EXPECT_FLOAT_EQ(number(zoom), before + 2);
}

TEST_F(WindowPlayTest, SpaceFiresAndRReloads) {
  scopeIn();
  const std::string bullets = "text **/ReloadButton/bulletsText";
  std::string full = run(bullets);
  key(SDLK_SPACE, 90);
  std::string afterShot = run(bullets);
  EXPECT_NE(afterShot, full) << "Space fired: one bullet fewer";
  // Only two frames follow the release, so the flag is read while the reload is still under way;
  // the six seconds below let it finish.
  key(SDLK_r, 2);
  EXPECT_TRUE(flag("Reloading")) << "R reloads";
  engine.runFor(6);
  EXPECT_EQ(run(bullets), full) << "the magazine full again";
}

TEST_F(WindowPlayTest, EscapePausesAndResumes) {
  scopeIn();
  key(SDLK_ESCAPE);
  EXPECT_TRUE(flag("onPause"));
  EXPECT_EQ(engine.world().clock().scale, 0.f) << "game time stopped";
  // Frames are still stepped and events polled at time scale zero, which is how the second press
  // gets through.
  key(SDLK_ESCAPE);
  EXPECT_FALSE(flag("onPause")) << "the same key resumes";
}
