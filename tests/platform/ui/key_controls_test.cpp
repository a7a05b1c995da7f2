// Keys and the right mouse button as taps on the on-screen controls: a device's key and button
// events through the input system, a real canvas and the engine's interface event system.

#include "platform/ui/key_controls.h"

#include <gtest/gtest.h>

#include "platform/input/screen_keyboard.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace plat;

namespace {

struct KeyControlsTest : ui_test::UiFixture {
  InputDriver script{world, InputDriver::Source::Script};

  void SetUp() override {
    UiFixture::SetUp();
    KeyControls::of(world);
  }
  void frame() { step(); }
  void key(Key k, bool down) { down ? input.keyDown(k) : input.keyUp(k); }
  void rightButton(bool down) {
    down ? input.mouseDown(MouseButton::Right) : input.mouseUp(MouseButton::Right);
  }
};

}  // namespace

TEST_F(KeyControlsTest, AKeyTapsItsControlAndHoldsItPressedWhileHeld) {
  int clicks = 0;
  Button& fire = button("Fire", {1700, 200}, {200, 200}, clicks);
  key(Key::Space, true);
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
  key(Key::Space, false);
  frame();
  EXPECT_FALSE(fire.isPressed());
  EXPECT_EQ(clicks, 1) << "letting go is no second click";
  // A press and release between two frames is still a whole tap.
  key(Key::Space, true);
  key(Key::Space, false);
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
    for (Key k : kKeyControls[i].keys) {
      if (k == kNoKey) continue;
      std::vector<int> before = clicks;
      key(k, true);
      frame();
      key(k, false);
      frame();
      frame();
      for (std::size_t j = 0; j < clicks.size(); ++j)
        EXPECT_EQ(clicks[j], before[j] + (j == i ? 1 : 0))
            << "key " << int(k) << " on " << kKeyControls[j].action;
    }
  int before = clicks[kRightButtonControl];
  rightButton(true);
  frame();
  rightButton(false);
  frame();
  EXPECT_EQ(clicks[kRightButtonControl], before + 1) << "the right mouse button fires";
}

TEST_F(KeyControlsTest, HiddenDisabledOrCoveredControlsAreNotPressed) {
  int fired = 0, reloaded = 0, zoomed = 0, covers = 0;
  button("Fire", {300, 300}, {200, 200}, fired).object().setActive(false);
  button("ReloadButton", {800, 300}, {200, 200}, reloaded).setInteractable(false);
  button("zoomButton", {1300, 300}, {200, 200}, zoomed);
  button("Window", {1300, 300}, {600, 600}, covers);  // a window over the zoom button
  for (Key k : {Key::Space, Key::R, Key::Z}) {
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
  key(Key::Escape, true);
  frame();
  key(Key::Escape, false);
  frame();
  frame();
  EXPECT_EQ(paused, 1);
  // The window sends P as P and as the back key: one press.
  key(Key::P, true);
  key(Key::Back, true);
  frame();
  key(Key::P, false);
  key(Key::Back, false);
  frame();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(paused, 1);
}

TEST_F(KeyControlsTest, TypingIntoATextFieldPressesNoControl) {
  int clicks = 0;
  button("ReloadButton", {300, 300}, {200, 200}, clicks);
  ScreenKeyboard::open("");
  frame();
  key(Key::R, true);
  frame();
  key(Key::R, false);
  frame();
  frame();
  EXPECT_EQ(clicks, 0);
}

// A script taps what it means; its keys (the back key of `key back`) stay keys.
TEST_F(KeyControlsTest, AScriptsKeysAndButtonsPressNoControl) {
  int paused = 0, fired = 0;
  button("PauseButton", {1850, 1000}, {100, 100}, paused);
  button("Fire", {1700, 200}, {200, 200}, fired);
  script.press(Key::Back);
  script.click(MouseButton::Right);
  frame();
  EXPECT_TRUE(Input::getKeyDown(Key::Back)) << "still the back key";
  frame();
  frame();
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(fired, 0);
}
