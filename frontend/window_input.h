#pragma once
// Turns the window's SDL events into the engine's devices: the engine does its own hit testing,
// the window only forwards.
//   - left mouse button held and moved: one finger (id 0); other buttons: mouse buttons;
//   - mouse wheel (and a trackpad's two-finger scroll, which arrives as fractions of a notch): a
//     pinch of two fingers (ids 10 and 11) about the pointer. The fingers go down a frame before
//     they spread, and each notch spreads them once, at most one notch per kNotchGapSeconds of game
//     time (the pace a scope takes zoom steps at), so that every notch is one pinch step; they lift
//     after a few quiet frames;
//   - keys and the right mouse button stay keys and buttons: the engine's key controls
//     (platform/ui/key_controls.h) turn them into taps on the on-screen controls;
//   - real touch-screen fingers: touches (ids from 100);
//   - Escape and P: the device back key; while the on-screen keyboard is open it cancels the keyboard,
//     Return finishes it and typed text and Backspace edit its text;
//   - other keys: keys.
// SDL's y runs down from the top; the engine's from the bottom, in drawable pixels.

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "platform/input/input_driver.h"

namespace frontend {

std::optional<plat::Key> keyFromSdl(SDL_Keycode key);

class WindowInput {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kPinchFingers[2] = {10, 11};
  static constexpr int kFirstTouchFinger = 100;
  static constexpr float kPinchStartSpread = 200;  // pixels between the two fingers
  static constexpr float kPinchPerNotch = 40;      // pixels of spread per wheel notch
  static constexpr int kPinchQuietFrames = 8;
  static constexpr double kNotchGapSeconds = 0.05;
  static constexpr int kMaxWaitingNotches = 5;  // a fast spin zooms this far ahead, no further
  static constexpr int kMaxWaitFrames = 30;     // then waiting notches are dropped
  static constexpr float kMinPinchSpread = 40, kMaxPinchSpread = 800;

  explicit WindowInput(plat::InputDriver& driver) : driver_(&driver) {}

  // The window's size in SDL's units and its drawable size in pixels (the engine's screen).
  void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  void handle(const SDL_Event& event);
  // Once per frame after the events, with the world's game clock: spreads the pinch by a waiting
  // notch, or ends a quiet pinch.
  void endFrame(double gameTime);
  bool pinching() const { return pinchActive_; }
  int waitingNotches() const { return waitingNotches_; }

 private:
  plat::Vec2 toScreen(float sdlX, float sdlY) const;
  void syncKeyboard();
  void wheel(float notches);
  void movePinch();
  void liftPinch();
  void key(const SDL_KeyboardEvent& e, bool down);
  int fingerSlot(SDL_FingerID id, bool create);

  plat::InputDriver* driver_;
  float scaleX_ = 1, scaleY_ = 1;
  float pixelWidth_ = 1, pixelHeight_ = 1;
  plat::Vec2 mouse_;
  bool leftHeld_ = false;

  bool pinchActive_ = false;
  plat::Vec2 pinchCentre_;
  float pinchSpread_ = 0;
  int pinchQuiet_ = 0;
  float wheelFraction_ = 0;  // of a notch, from a trackpad
  int waitingNotches_ = 0;   // signed: positive spreads the fingers
  bool stampNextFrame_ = false;
  int waitedFrames_ = 0;
  double nextNotchAt_ = 0;

  static constexpr int kMaxFingers = 10;
  std::array<std::optional<SDL_FingerID>, kMaxFingers> fingers_{};

  bool keyboardOpen_ = false;
  std::string keyboardText_;
};

}  // namespace frontend
