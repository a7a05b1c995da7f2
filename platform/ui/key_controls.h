#pragma once
// The desktop's keys and the right mouse button press the game's on-screen controls, so that a
// key does exactly what a tap on the control does and the game's rules stay the same:
//   - a press is a tap at the control's centre through the interface's event system (down in one
//     frame, up and click in the next), so a hidden, disabled or covered control is not pressed;
//   - while the key stays down, the control shows its pressed state; letting go ends it without a
//     second click;
//   - only a device's keys and buttons press controls (a script taps what it means), and none while
//     the on-screen keyboard takes the typing.
// It reads the frame's device edges from the input system, so the keys a recorded run kept press
// the same controls when it is replayed without its window. The one table of keys and controls is
// kKeyControls; controls are found by their object names.

#include <array>
#include <string_view>

#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

namespace plat {

inline constexpr Key kNoKey = Key::Count;

struct KeyControl {
  std::string_view action;                   // as the README names it
  std::array<Key, 2> keys;                   // kNoKey for none
  bool rightButton;                          // the right mouse button does it too
  std::array<std::string_view, 2> controls;  // the first shown one is pressed; empty for none
};

// Escape is also the device back key, and the window sends P as the back key too.
inline constexpr KeyControl kKeyControls[] = {
    {"fire", {Key::Space, kNoKey}, true, {"Fire", ""}},
    {"scope in and out", {Key::Z, kNoKey}, false, {"zoomButton", ""}},
    {"hold breath", {Key::LeftShift, Key::RightShift}, false, {"holdBreathIcon", ""}},
    {"reload", {Key::R, kNoKey}, false, {"ReloadButton", ""}},
    // The pause menu's own button answers the same key, so it opens and closes the menu.
    {"pause and resume", {Key::Escape, Key::P}, false, {"PauseButton", "Resume"}},
};
inline constexpr int kKeyControlCount = int(std::size(kKeyControls));

// The table's row for a key, or -1.
int keyControlFor(Key key);
inline constexpr int kRightButtonControl = 0;
static_assert(kKeyControls[kRightButtonControl].rightButton);

class KeyControls : public WorldSystem {
 public:
  // Pointer ids of the taps: clear of fingers and the mouse.
  static constexpr int kFirstPointerId = 1000;

  // The world's key controls, added after its interface system so that a tap is seen in the same
  // frame step as a finger's.
  static KeyControls& of(World& world);
  explicit KeyControls(World& world) : world_(&world) {}

  // A row's key went down or up; takes effect in this frame's interface step when called before
  // it, else in the next one. dispatchUiEvents calls them for the frame's device edges.
  void press(int row);
  void release(int row);

  void dispatchUiEvents() override;

 private:
  struct Row {
    bool keyDown = false;
    bool pressWaiting = false;
    bool tapping = false;  // down sent, up and click due this frame
    Vec2 point;
    Ref<Button> control;  // the one tapped
    Ref<Button> shown;    // showing its pressed state for the held key
  };
  void readDeviceEdges();
  Button* findControl(const KeyControl& control) const;
  World* world_;
  std::array<Row, std::size(kKeyControls)> rows_{};
};

}  // namespace plat
