#pragma once
// The world's input snapshot. Devices (the desktop front end, the headless driver) queue events at
// any time; the frame's input step applies them, so a change made between two frames is seen
// from the next frame on and stays the same for the whole frame.
//
// Every edge is seen for exactly one frame: when a finger, button or key goes down and up again
// before a frame runs, the frame sees it go down and the following frame sees it go up. Touches
// that ended are reported with phase Ended for one frame and then dropped.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/screen_keyboard.h"
#include "platform/scene/world.h"

namespace plat {

struct InputEvent {
  enum class Kind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    KeyboardText,
    KeyboardDone,
    KeyboardCancel,
    Focus,  // the application gained (id 1) or lost (id 0) the device's focus
  };
  Kind kind;
  int id = 0;  // finger, mouse button or key
  Vec2 position;
  std::string text;
};

// A device's key or mouse button going down or up, as a frame's input step applied it.
struct DeviceEdge {
  InputEvent::Kind kind;      // KeyDown, KeyUp, MouseDown or MouseUp
  int id = 0;                 // the key or the button
  bool keyboardOpen = false;  // the on-screen keyboard was taking the typing when it came
};

class InputSystem : public WorldSystem {
 public:
  // The world's input system, made on first use.
  static InputSystem& of(World& world);

  // fromDevice: a device's own event (a window, a touch screen, or a recorded one replayed), which
  // a recorded run keeps; a script's events are not kept, the script is.
  void queue(InputEvent event, bool fromDevice = true) {
    if (fromDevice && deviceTap_) deviceTap_(event);
    queue_.push_back({std::move(event), fromDevice});
  }
  // Hears every device event as it is queued (a recording); nullptr for none.
  void setDeviceTap(std::function<void(const InputEvent&)> tap) { deviceTap_ = std::move(tap); }
  void beginFrameInput() override;

  std::span<const Touch> touches() const { return touches_; }
  Vec2 mousePosition() const { return mousePosition_; }
  bool mouseButton(int b) const { return validButton(b) && mouseHeld_[std::size_t(b)]; }
  bool mouseButtonDown(int b) const { return validButton(b) && mouseDown_[std::size_t(b)]; }
  bool mouseButtonUp(int b) const { return validButton(b) && mouseUp_[std::size_t(b)]; }
  bool key(Key k) const { return validKey(k) && keyHeld_[keyIndex(k)]; }
  bool keyDown(Key k) const { return validKey(k) && keyDown_[keyIndex(k)]; }
  bool keyUp(Key k) const { return validKey(k) && keyUp_[keyIndex(k)]; }
  bool anyKey() const;
  bool anyKeyDown() const;
  // This frame's key and mouse-button edges from devices, in the order they came (a script's are
  // not among them): what the desktop's key controls answer.
  std::span<const DeviceEdge> deviceEdges() const { return deviceEdges_; }
  ScreenKeyboard& keyboard() { return *keyboard_; }
  const ScreenKeyboard& keyboard() const { return *keyboard_; }
  // Events queued and not yet applied (tests, the driver).
  std::size_t pendingEvents() const { return queue_.size(); }

 private:
  static constexpr std::size_t kKeyCount = std::size_t(Key::Count);
  static bool validButton(int b) { return b >= 0 && b < MouseButton::kCount; }
  static bool validKey(Key k) { return int(k) >= 0 && int(k) < int(Key::Count); }
  static std::size_t keyIndex(Key k) { return std::size_t(k); }

  struct Queued {
    InputEvent event;
    bool fromDevice;
  };
  // False when the event has to wait for the next frame.
  bool apply(const Queued& q);
  Touch* findTouch(int fingerId);

  std::deque<Queued> queue_;
  std::vector<DeviceEdge> deviceEdges_;
  std::vector<Touch> touches_;
  std::vector<Vec2> framePositions_;  // each touch's position at the start of this frame
  Vec2 mousePosition_;
  std::array<bool, MouseButton::kCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::array<bool, kKeyCount> keyHeld_{}, keyDown_{}, keyUp_{};
  std::unique_ptr<ScreenKeyboard> keyboard_ = std::make_unique<ScreenKeyboard>();
  std::function<void(const InputEvent&)> deviceTap_;
  std::optional<bool> focusChange_;  // told to the world's components after the events
};

}  // namespace plat
