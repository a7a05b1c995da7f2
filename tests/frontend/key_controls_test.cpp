// The window's keys and right mouse button reach the engine's key controls: built SDL events
// through the window's input, a real canvas and the engine's interface event system.

#include <gtest/gtest.h>

#include "frontend/window_input.h"
#include "platform/input/screen_keyboard.h"
#include "platform/ui/key_controls.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace plat;

namespace {

struct WindowKeyControlsTest : ui_test::UiFixture {
  frontend::WindowInput windowInput{input};

  // The result of KeyControls::of is dropped: the call is made for its effect on the world, and
  // without it the tests would not set up the key controls themselves.
  void SetUp() override {
    UiFixture::SetUp();
    KeyControls::of(world);
    windowInput.setSizes(1920, 1080, 1920, 1080);
  }
  // Events handled since the last call belong to this frame, so a test sends its events first and
  // calls this after; the window's input is closed before the engine steps and reads it.
  void frame() {
    windowInput.endFrame(world.clock().time);
    step();
  }
  void key(SDL_Keycode k, bool down) {
    // Zeroed, so the fields not set here, such as the repeat count and the modifiers, read as
    // none.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    windowInput.handle(e);
  }
  void rightButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    // This corner lies outside every button the tests lay out, so a click there comes from the key
    // control and not from the pointer hitting a button.
    e.button.x = 5;
    e.button.y = 5;
    windowInput.handle(e);
  }
};

}  // namespace

// The README's controls, key by key on the keyboard: each presses its own control and no other.
TEST_F(WindowKeyControlsTest, EveryKeyOfTheReadmePressesItsControl) {
  // Each number is a row of kKeyControls. Rows 2 and 4 are reached by two keys each.
  const std::pair<SDL_Keycode, int> keys[] = {{SDLK_SPACE, 0},  {SDLK_z, 1}, {SDLK_LSHIFT, 2},
                                              {SDLK_RSHIFT, 2}, {SDLK_r, 3}, {SDLK_ESCAPE, 4},
                                              {SDLK_p, 4}};
  // Sized before the buttons are made, since each button counts into its own element and growing
  // the vector would move them.
  std::vector<int> clicks(std::size(kKeyControls), 0);
  // Steps of 250 with a width of 200 leave a gap of 50 between neighbours: x is 200, 450, 700 and
  // so on.
  for (std::size_t i = 0; i < std::size(kKeyControls); ++i)
    button(std::string(kKeyControls[i].controls[0]), {200.f + 250.f * float(i), 500}, {200, 200}, clicks[i]);
  for (auto [k, row] : keys) {
    // Counts add up over the keys, so each key is judged by the change: left shift takes row 2
    // from 0 to 1, right shift from 1 to 2.
    std::vector<int> before = clicks;
    key(k, true);
    frame();
    key(k, false);
    frame();
    frame();
    for (std::size_t j = 0; j < clicks.size(); ++j)
      EXPECT_EQ(clicks[j], before[j] + (int(j) == row ? 1 : 0))
          << SDL_GetKeyName(k) << " on " << kKeyControls[j].action;
  }
  // The keys above may have clicked this control already, so only the difference counts.
  int before = clicks[kRightButtonControl];
  rightButton(true);
  frame();
  rightButton(false);
  frame();
  EXPECT_EQ(clicks[kRightButtonControl], before + 1) << "the right mouse button fires";
}

TEST_F(WindowKeyControlsTest, PIsTheBackKeyToo) {
  key(SDLK_p, true);
  frame();
  // Back follows the key's state: held after the frame with the press, gone after the one with the
  // release.
  EXPECT_TRUE(Input::getKey(Key::Back));
  key(SDLK_p, false);
  frame();
  EXPECT_FALSE(Input::getKey(Key::Back));
}

TEST_F(WindowKeyControlsTest, TypingIntoATextFieldPressesNoControl) {
  int clicks = 0;
  button("ReloadButton", {300, 300}, {200, 200}, clicks);
  // The keyboard opens and a frame passes before any key, so typing is already under way when the
  // first one goes down.
  ScreenKeyboard::open("");
  frame();
  for (SDL_Keycode k : {SDLK_r, SDLK_p, SDLK_SPACE}) {
    key(k, true);
    frame();
    key(k, false);
    frame();
    frame();
  }
  EXPECT_EQ(clicks, 0);
  // P also serves as Back, so this shows that it did not close the keyboard.
  EXPECT_TRUE(ScreenKeyboard::isVisible()) << "still typing";
}
