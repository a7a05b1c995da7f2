#pragma once
// Feeds device events into a world's input system: the headless engine's scripts and tests, and
// the desktop front end's window events. Every call takes effect at the next frame's input step.

#include <string>

#include "platform/input/input_system.h"

namespace plat {

class InputDriver {
 public:
  explicit InputDriver(World& world) : system_(&InputSystem::of(world)) {}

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
    system_->queue({InputEvent::Kind::KeyboardText, 0, {}, std::move(text)});
  }
  void keyboardDone(std::string text) {
    keyboardText(std::move(text));
    system_->queue({InputEvent::Kind::KeyboardDone, 0, {}, {}});
  }
  void keyboardDone() { system_->queue({InputEvent::Kind::KeyboardDone, 0, {}, {}}); }
  void keyboardCancel() { system_->queue({InputEvent::Kind::KeyboardCancel, 0, {}, {}}); }
  bool keyboardVisible() const { return system_->keyboard().active(); }

  InputSystem& system() const { return *system_; }

 private:
  void queue(InputEvent::Kind kind, int id, Vec2 position) { system_->queue({kind, id, position, {}}); }
  InputSystem* system_;  // owned by the world, which outlives the driver
};

}  // namespace plat
