/*
 * Drives the on-screen keyboard through a simulated input driver and checks how the state and text
 * of a session change. What the driver sends reaches the keyboard when the world steps, so a test
 * sends an event, steps one frame and then reads the result. A session starts as Visible and ends
 * as Done or Canceled, or through an explicit close.
 */
#include "platform/input/screen_keyboard.h"

#include <gtest/gtest.h>

#include "platform/input/input_driver.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {

constexpr float kDt = 1.f / 60;

TEST(ScreenKeyboard, TypingThenDoneIsSeenAtTheNextFrame) {
  World world;
  world.createScene("Test");
  InputDriver driver(world);
  ScreenKeyboard& k = ScreenKeyboard::open("Player");
  EXPECT_EQ(k.status(), ScreenKeyboard::Status::Visible);
  EXPECT_TRUE(ScreenKeyboard::isVisible());
  EXPECT_EQ(k.text(), "Player");
  driver.keyboardDone("Sniper42");
  EXPECT_EQ(k.status(), ScreenKeyboard::Status::Visible);
  world.step(kDt);
  EXPECT_EQ(k.status(), ScreenKeyboard::Status::Done);
  EXPECT_EQ(k.text(), "Sniper42");
  EXPECT_FALSE(ScreenKeyboard::isVisible());
}

TEST(ScreenKeyboard, CancelKeepsTheTextTypedSoFarAndLateEventsAreIgnored) {
  World world;
  world.createScene("Test");
  InputDriver driver(world);
  ScreenKeyboard& k = ScreenKeyboard::open("");
  driver.keyboardText("Ab");
  world.step(kDt);
  EXPECT_EQ(k.text(), "Ab");
  EXPECT_TRUE(driver.keyboardVisible());
  driver.keyboardCancel();
  world.step(kDt);
  EXPECT_EQ(k.status(), ScreenKeyboard::Status::Canceled);
  // The session has already ended as Canceled, so this must change neither the status nor the
  // text.
  driver.keyboardDone("late");
  world.step(kDt);
  EXPECT_EQ(k.status(), ScreenKeyboard::Status::Canceled);
  EXPECT_EQ(k.text(), "Ab");
}

TEST(ScreenKeyboard, OpeningAgainStartsANewSessionOnTheSameObject) {
  World world;
  world.createScene("Test");
  InputDriver driver(world);
  Ref<ScreenKeyboard> first = &ScreenKeyboard::open("one");
  driver.keyboardDone("done");
  world.step(kDt);
  ScreenKeyboard& second = ScreenKeyboard::open("two");
  EXPECT_EQ(first.get(), &second);
  EXPECT_EQ(second.status(), ScreenKeyboard::Status::Visible);
  EXPECT_EQ(second.text(), "two");
  // Closing takes effect at once: no step comes between it and the check.
  second.close();
  EXPECT_FALSE(ScreenKeyboard::isVisible());
}

}  // namespace
