#pragma once
// The desktop's keys and the right mouse button press the game's on-screen controls, so that a
// key does exactly what a tap on the control does and the game's rules stay the same:
//   - a press is a tap at the control's centre through the interface's event system (down in one
//     frame, up and click in the next), so a hidden, disabled or covered control is not pressed;
//   - while the key stays down, the control shows its pressed state; letting go ends it without a
//     second click.
// The one table of keys and controls is kKeyControls; controls are found by their object names.

#include <SDL.h>

#include <array>
#include <string_view>

#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

namespace frontend {

struct KeyControl {
  std::string_view action;                   // as the README names it
  std::array<SDL_Keycode, 2> keys;           // SDLK_UNKNOWN for none
  bool rightButton;                          // the right mouse button does it too
  std::array<std::string_view, 2> controls;  // the first shown one is pressed; empty for none
};

inline constexpr KeyControl kKeyControls[] = {
    {"fire", {SDLK_SPACE, SDLK_UNKNOWN}, true, {"Fire", ""}},
    {"scope in and out", {SDLK_z, SDLK_UNKNOWN}, false, {"zoomButton", ""}},
    {"hold breath", {SDLK_LSHIFT, SDLK_RSHIFT}, false, {"holdBreathIcon", ""}},
    {"reload", {SDLK_r, SDLK_UNKNOWN}, false, {"ReloadButton", ""}},
    // The pause menu's own button answers the same key, so it opens and closes the menu.
    {"pause and resume", {SDLK_ESCAPE, SDLK_p}, false, {"PauseButton", "Resume"}},
};
inline constexpr int kKeyControlCount = int(std::size(kKeyControls));

// The table's row for a key, or -1.
int keyControlFor(SDL_Keycode key);
inline constexpr int kRightButtonControl = 0;
static_assert(kKeyControls[kRightButtonControl].rightButton);

class KeyControls : public plat::WorldSystem {
 public:
  // Pointer ids of the taps: clear of fingers and the mouse.
  static constexpr int kFirstPointerId = 1000;

  // The world's key controls, added after its interface system so that a tap is seen in the same
  // frame step as a finger's.
  static KeyControls& of(plat::World& world);
  explicit KeyControls(plat::World& world) : world_(&world) {}

  // Called as the window's events arrive; take effect in the next frame's interface step.
  void press(int row);
  void release(int row);

  void dispatchUiEvents() override;

 private:
  struct Row {
    bool keyDown = false;
    bool pressWaiting = false;
    bool tapping = false;  // down sent, up and click due this frame
    plat::Vec2 point;
    plat::Ref<plat::Button> control;  // the one tapped
    plat::Ref<plat::Button> shown;    // showing its pressed state for the held key
  };
  plat::Button* findControl(const KeyControl& control) const;
  plat::World* world_;
  std::array<Row, std::size(kKeyControls)> rows_{};
};

}  // namespace frontend
