// Keys and the right mouse button as taps on the on-screen controls: built SDL events through the
// window's input, a real canvas and the engine's interface event system.

#include <gtest/gtest.h>

#include "frontend/key_controls.h"
#include "frontend/window_input.h"
#include "platform/input/screen_keyboard.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace plat;
using frontend::KeyControls;
using frontend::kKeyControls;

namespace {

struct KeyControlsTest : ui_test::UiFixture {
  KeyControls* controls = nullptr;
  frontend::WindowInput windowInput{input};

  void SetUp() override {
    UiFixture::SetUp();
    controls = &KeyControls::of(world);
    windowInput.setControls(controls);
    windowInput.setSizes(1920, 1080, 1920, 1080);
  }
  void frame() {
    windowInput.endFrame(world.clock().time);
    step();
  }
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    windowInput.handle(e);
  }
  void rightButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 5;
    e.button.y = 5;
    windowInput.handle(e);
  }
};

}  // namespace

TEST_F(KeyControlsTest, AKeyTapsItsControlAndHoldsItPressedWhileHeld) {
  int clicks = 0;
  Button& fire = button("Fire", {1700, 200}, {200, 200}, clicks);
  key(SDLK_SPACE, true);
  frame();  // down: pressed, not yet clicked
  EXPECT_TRUE(fire.isPressed());
  EXPECT_EQ(clicks, 0);
  frame();  // up and click, as a finger's tap; the held key keeps it pressed
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(fire.isPressed());
  frame();
  frame();
  EXPECT_EQ(clicks, 1) << "holding a key is one tap";
  EXPECT_TRUE(fire.isPressed());
  key(SDLK_SPACE, false);
  frame();
  EXPECT_FALSE(fire.isPressed());
  EXPECT_EQ(clicks, 1) << "letting go is no second click";
  // A press and release between two frames is still a whole tap.
  key(SDLK_SPACE, true);
  key(SDLK_SPACE, false);
  frame();
  frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(fire.isPressed());
}

// Every key of the table presses its own control and no other.
TEST_F(KeyControlsTest, EveryKeyOfTheTablePressesItsControl) {
  std::vector<int> clicks(std::size(kKeyControls), 0);
  for (std::size_t i = 0; i < std::size(kKeyControls); ++i)
    button(std::string(kKeyControls[i].controls[0]), {200.f + 250.f * float(i), 500}, {200, 200}, clicks[i]);
  for (std::size_t i = 0; i < std::size(kKeyControls); ++i)
    for (SDL_Keycode k : kKeyControls[i].keys) {
      if (k == SDLK_UNKNOWN) continue;
      std::vector<int> before = clicks;
      key(k, true);
      frame();
      key(k, false);
      frame();
      frame();
      for (std::size_t j = 0; j < clicks.size(); ++j)
        EXPECT_EQ(clicks[j], before[j] + (j == i ? 1 : 0))
            << SDL_GetKeyName(k) << " on " << kKeyControls[j].action;
    }
  int before = clicks[frontend::kRightButtonControl];
  rightButton(true);
  frame();
  rightButton(false);
  frame();
  EXPECT_EQ(clicks[frontend::kRightButtonControl], before + 1) << "the right mouse button fires";
}

TEST_F(KeyControlsTest, HiddenDisabledOrCoveredControlsAreNotPressed) {
  int fired = 0, reloaded = 0, zoomed = 0, covers = 0;
  button("Fire", {300, 300}, {200, 200}, fired).object().setActive(false);
  button("ReloadButton", {800, 300}, {200, 200}, reloaded).setInteractable(false);
  button("zoomButton", {1300, 300}, {200, 200}, zoomed);
  button("Window", {1300, 300}, {600, 600}, covers);  // a window over the zoom button
  for (SDL_Keycode k : {SDLK_SPACE, SDLK_r, SDLK_z}) {
    key(k, true);
    frame();
    key(k, false);
    frame();
  }
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(reloaded, 0);
  EXPECT_EQ(zoomed, 0);
  EXPECT_EQ(covers, 1) << "the tap lands on what covers the control, as a finger's would";
}

TEST_F(KeyControlsTest, PauseOpensAndTheSameKeyResumes) {
  int paused = 0, resumed = 0;
  Button& pause = button("PauseButton", {1850, 1000}, {100, 100}, paused);
  Button& resume = button("Resume", {960, 600}, {300, 100}, resumed);
  resume.object().setActive(false);
  pause.onClick.add([&] {
    pause.object().setActive(false);
    resume.object().setActive(true);
  });
  key(SDLK_ESCAPE, true);
  frame();
  key(SDLK_ESCAPE, false);
  frame();
  frame();
  EXPECT_EQ(paused, 1);
  key(SDLK_p, true);
  frame();
  EXPECT_TRUE(Input::getKey(Key::Back)) << "P is the back key too";
  key(SDLK_p, false);
  frame();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(paused, 1);
}

TEST_F(KeyControlsTest, TypingIntoATextFieldPressesNoControl) {
  int clicks = 0;
  button("ReloadButton", {300, 300}, {200, 200}, clicks);
  ScreenKeyboard::open("");
  frame();
  key(SDLK_r, true);
  frame();
  key(SDLK_r, false);
  frame();
  frame();
  EXPECT_EQ(clicks, 0);
}
