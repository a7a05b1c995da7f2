/*
 * Turns each SDL event into calls on the input driver as it arrives, except the wheel. Wheel
 * notches are only counted in handle(), and endFrame() plays them out over later frames as a
 * two-finger pinch. Pointer positions depend on the sizes last given to setSizes(), so those must
 * follow the window. Both entry points first bring the keyboard state up to date, because it
 * decides whether keys edit text or reach the engine.
 */
#include "frontend/window_input.h"

#include <algorithm>
#include <cmath>

namespace frontend {

using plat::Key;
using plat::Vec2;

std::optional<Key> keyFromSdl(SDL_Keycode k) {
  // Relies on Key declaring its letters, and below its digits, in unbroken order: SDLK_c is two
  // past SDLK_a and so becomes Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    default:
      return std::nullopt;
  }
}

// Sizes of zero or less fall back to 1 pixel or a scale of 1, which avoids dividing by zero. A
// window 1280 units wide with 2560 drawable pixels gives a scale of 2.
void WindowInput::setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  pixelWidth_ = float(pixelWidth > 0 ? pixelWidth : 1);
  pixelHeight_ = float(pixelHeight > 0 ? pixelHeight : 1);
  scaleX_ = windowWidth > 0 ? pixelWidth_ / float(windowWidth) : 1;
  scaleY_ = windowHeight > 0 ? pixelHeight_ / float(windowHeight) : 1;
}

// Scales first, then flips y: with 1440 pixels of height and a scale of 2, SDL's y of 100 becomes
// 1440 - 200 = 1240.
Vec2 WindowInput::toScreen(float x, float y) const { return {x * scaleX_, pixelHeight_ - y * scaleY_}; }

void WindowInput::syncKeyboard() {
  bool open = driver_->keyboardVisible();
  // A new keyboard session starts from the field's text.
  if (open && !keyboardOpen_) keyboardText_ = driver_->system().keyboard().text();
  keyboardOpen_ = open;
}

// Looks for the finger's own slot before a free one, so a finger keeps one touch id from down to
// up. Gives -1 for an unknown finger, or when all slots are in use.
int WindowInput::fingerSlot(SDL_FingerID id, bool create) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingers_[std::size_t(i)] == id) return i;
  if (!create) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingers_[std::size_t(i)]) {
      fingers_[std::size_t(i)] = id;
      return i;
    }
  return -1;
}

void WindowInput::wheel(float notches) {
  wheelFraction_ += notches;
  // Truncation towards zero keeps the remainder's sign, so both directions add up alike: three
  // scrolls of 0.4 make 1.2, which yields one notch and leaves about 0.2.
  int whole = int(std::trunc(wheelFraction_));
  if (whole == 0) return;
  wheelFraction_ -= float(whole);
  waitingNotches_ = std::clamp(waitingNotches_ + whole, -kMaxWaitingNotches, kMaxWaitingNotches);
  pinchQuiet_ = 0;
}

void WindowInput::movePinch() {
  driver_->touchMove(kPinchFingers[0], pinchCentre_ - Vec2{pinchSpread_ / 2, 0});
  driver_->touchMove(kPinchFingers[1], pinchCentre_ + Vec2{pinchSpread_ / 2, 0});
}

void WindowInput::endFrame(double gameTime) {
  syncKeyboard();
  // The frame that took the last notch has run: the next may go once the scope can take it.
  if (stampNextFrame_) {
    // Counts the gap again from this later clock, replacing the time set when the notch was sent.
    // Sent at 1.00 with the next call at 1.10, the following notch waits until 1.15, where the
    // first setting of 1.05 would already have passed.
    nextNotchAt_ = gameTime + kNotchGapSeconds;
    stampNextFrame_ = false;
  }
  if (waitingNotches_ != 0) {
    pinchQuiet_ = 0;
    if (!pinchActive_) {
      // Down first: a pinch's first frame has no movement to zoom by.
      pinchActive_ = true;
      // The centre is fixed for the whole pinch; moving the pointer meanwhile affects only the
      // next one.
      pinchCentre_ = mouse_;
      pinchSpread_ = kPinchStartSpread;
      driver_->touchDown(kPinchFingers[0], pinchCentre_ - Vec2{pinchSpread_ / 2, 0});
      driver_->touchDown(kPinchFingers[1], pinchCentre_ + Vec2{pinchSpread_ / 2, 0});
      // Lets the first spread go out on the very next call, even if the game clock has not moved.
      nextNotchAt_ = gameTime;
      waitedFrames_ = 0;
      return;
    }
    // Game time stands still (a pause): the notches are dropped rather than held for later.
    if (gameTime < nextNotchAt_) {
      if (++waitedFrames_ > kMaxWaitFrames) waitingNotches_ = 0;
      return;
    }
    waitedFrames_ = 0;
    int sign = waitingNotches_ > 0 ? 1 : -1;
    // From 200, fifteen notches outwards reach 800 and the sixteenth would give 840; inwards, four
    // reach 40 and the fifth would give 0. The refused notch is still waiting when the fingers
    // lift, so the next call presses them down again at 200.
    float spread = pinchSpread_ + float(sign) * kPinchPerNotch;
    if (spread < kMinPinchSpread || spread > kMaxPinchSpread) {
      // The fingers cannot go further: lift them, and the notch starts a new pinch.
      liftPinch();
      return;
    }
    waitingNotches_ -= sign;
    pinchSpread_ = spread;
    movePinch();
    stampNextFrame_ = true;
    nextNotchAt_ = gameTime + kNotchGapSeconds;
    return;
  }
  // Keeping the fingers down for a few quiet frames lets a slow scroll continue the same pinch.
  if (pinchActive_ && ++pinchQuiet_ >= kPinchQuietFrames) liftPinch();
}

void WindowInput::liftPinch() {
  driver_->touchUp(kPinchFingers[0], pinchCentre_ - Vec2{pinchSpread_ / 2, 0});
  driver_->touchUp(kPinchFingers[1], pinchCentre_ + Vec2{pinchSpread_ / 2, 0});
  pinchActive_ = false;
}

// While the keyboard is open, Backspace, Return and Escape are taken here, but other keys still go
// on to the engine as well as arriving as text.
void WindowInput::key(const SDL_KeyboardEvent& e, bool down) {
  SDL_Keycode k = e.keysym.sym;
  if (keyboardOpen_) {
    if (down && k == SDLK_BACKSPACE) {
      // Drops the last character, with all of its UTF-8 bytes.
      while (!keyboardText_.empty() && (static_cast<unsigned char>(keyboardText_.back()) & 0xC0) == 0x80)
        keyboardText_.pop_back();
      // The loop has removed the continuation bytes; this removes the lead byte. For C3 A9, A9
      // goes in the loop and C3 here.
      if (!keyboardText_.empty()) keyboardText_.pop_back();
      driver_->keyboardText(keyboardText_);
      return;
    }
    if (down && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) {
      driver_->keyboardDone();
      keyboardOpen_ = false;
      return;
    }
    if (down && k == SDLK_ESCAPE) {
      driver_->keyboardCancel();
      keyboardOpen_ = false;
      return;
    }
    if (k == SDLK_BACKSPACE || k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) return;
  }
  // Comes after the editing keys so that a held Backspace goes on deleting, while the engine gets
  // one keyDown per press.
  if (e.repeat) return;
  if (auto mapped = keyFromSdl(k)) down ? driver_->keyDown(*mapped) : driver_->keyUp(*mapped);
  // P sends Back in addition to its own letter, but not while the keyboard is open, where it is
  // being typed.
  if (k == SDLK_p && !keyboardOpen_) down ? driver_->keyDown(Key::Back) : driver_->keyUp(Key::Back);
}

void WindowInput::handle(const SDL_Event& e) {
  syncKeyboard();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as mouse events. They are skipped because the finger events
      // below already cover it, and one touch would otherwise press two fingers.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = toScreen(float(e.motion.x), float(e.motion.y));
      driver_->mouseMove(mouse_);
      if (leftHeld_) driver_->touchMove(kMouseFinger, mouse_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      mouse_ = toScreen(float(e.button.x), float(e.button.y));
      driver_->mouseMove(mouse_);
      if (e.button.button == SDL_BUTTON_LEFT) {
        // A repeated press or release is dropped, so the mouse's finger strictly alternates
        // between down and up.
        if (down == leftHeld_) break;
        leftHeld_ = down;
        down ? driver_->touchDown(kMouseFinger, mouse_) : driver_->touchUp(kMouseFinger, mouse_);
      } else {
        // Other buttons shift from SDL's count, which starts at 1, to one starting at 0: SDL's
        // button 4 becomes 3.
        int button = e.button.button == SDL_BUTTON_RIGHT    ? plat::MouseButton::Right
                     : e.button.button == SDL_BUTTON_MIDDLE ? plat::MouseButton::Middle
                                                            : int(e.button.button) - 1;
        down ? driver_->mouseDown(button) : driver_->mouseUp(button);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Whole notches from a wheel; a trackpad sends fractions (SDL's precise amount).
      float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      wheel(notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a press may claim a slot, so the moves and release of a finger that got none are
      // ignored.
      int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // SDL gives finger positions as fractions of the window, so they scale straight to pixels
      // without toScreen().
      Vec2 p{e.tfinger.x * pixelWidth_, pixelHeight_ - e.tfinger.y * pixelHeight_};
      int id = kFirstTouchFinger + slot;
      if (e.type == SDL_FINGERDOWN) {
        driver_->touchDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        driver_->touchMove(id, p);
      } else {
        driver_->touchUp(id, p);
        fingers_[std::size_t(slot)].reset();
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      if (keyboardOpen_) {
        keyboardText_ += e.text.text;
        driver_->keyboardText(keyboardText_);
      }
      break;
    case SDL_WINDOWEVENT:
      // The desktop's focus is the phone's: losing it saves, as leaving the app does.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        driver_->focus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    default:
      break;
  }
}

}  // namespace frontend
