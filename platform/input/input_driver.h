#pragma once
// Feeds device events into a world's input system: the headless engine's scripts and tests, and
// the desktop front end's window events. Every call takes effect at the next frame's input step.

#include <string>

#include "platform/input/input_system.h"

namespace plat {

class InputDriver {
 public:
  // A script's driver queues its events as the script's, not a device's (see InputSystem::queue).
  enum class Source { Device, Script };
  explicit InputDriver(World& world, Source source = Source::Device)
      : system_(&InputSystem::of(world)), fromDevice_(source == Source::Device) {}

  void touchDown(int fingerId, Vec2 pixel) { queue(InputEvent::Kind::TouchDown, fingerId, pixel); }
  void touchMove(int fingerId, Vec2 pixel) { queue(InputEvent::Kind::TouchMove, fingerId, pixel); }
  void touchUp(int fingerId, Vec2 pixel) { queue(InputEvent::Kind::TouchUp, fingerId, pixel); }
  void touchCancel(int fingerId, Vec2 pixel) { queue(InputEvent::Kind::TouchCancel, fingerId, pixel); }

  void mouseMove(Vec2 pixel) { queue(InputEvent::Kind::MouseMove, 0, pixel); }
  void mouseDown(int button) { queue(InputEvent::Kind::MouseDown, button, {}); }
  void mouseUp(int button) { queue(InputEvent::Kind::MouseUp, button, {}); }
  // Down in the next frame, up in the one after.
  void click(int button) {
    mouseDown(button);
    mouseUp(button);
  }

  void keyDown(Key key) { queue(InputEvent::Kind::KeyDown, int(key), {}); }
  void keyUp(Key key) { queue(InputEvent::Kind::KeyUp, int(key), {}); }
  // Down in the next frame, up in the one after.
  void press(Key key) {
    keyDown(key);
    keyUp(key);
  }

  // The on-screen keyboard: typing replaces the field's text; done and cancel end the session.
  void keyboardText(std::string text) {
    system_->queue({InputEvent::Kind::KeyboardText, 0, {}, std::move(text)}, fromDevice_);
  }
  void keyboardDone(std::string text) {
    keyboardText(std::move(text));
    keyboardDone();
  }
  void keyboardDone() { queue(InputEvent::Kind::KeyboardDone, 0, {}); }
  void keyboardCancel() { queue(InputEvent::Kind::KeyboardCancel, 0, {}); }
  // The application gains or loses the device's focus (components hear onApplicationFocus).
  void focus(bool focused) { queue(InputEvent::Kind::Focus, focused ? 1 : 0, {}); }
  bool keyboardVisible() const { return system_->keyboard().active(); }

  InputSystem& system() const { return *system_; }

 private:
  void queue(InputEvent::Kind kind, int id, Vec2 position) {
    system_->queue({kind, id, position, {}}, fromDevice_);
  }
  InputSystem* system_;  // owned by the world, which outlives the driver
  bool fromDevice_;
};

}  // namespace plat
