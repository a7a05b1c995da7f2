#pragma once
// What game code reads of the player's devices this frame: touches, the mouse and keys. Every
// value comes from the current world's input snapshot, which changes only at the start of a
// frame's input step; between two frames the answers stay the same.

#include <span>

#include "platform/core/math.h"

namespace plat {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions in pixels, origin at the bottom left of the screen.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame
};

enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Return,
  Escape,
  Space,
  Backspace,
  Tab,
  Delete,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Count,
  Back = Escape,  // the device back key arrives as Escape
};

namespace MouseButton {
inline constexpr int Left = 0, Right = 1, Middle = 2;
inline constexpr int kCount = 8;  // buttons tracked; others read as never pressed
}  // namespace MouseButton

namespace Input {
int touchCount();
// The touch at `index` in the order the fingers went down; a default touch when out of range.
Touch getTouch(int index);
std::span<const Touch> touches();
Vec2 mousePosition();
bool getMouseButton(int button);      // held
bool getMouseButtonDown(int button);  // went down this frame
bool getMouseButtonUp(int button);    // went up this frame
bool getKey(Key key);
bool getKeyDown(Key key);
bool getKeyUp(Key key);
bool anyKey();
bool anyKeyDown();
}  // namespace Input

}  // namespace plat
