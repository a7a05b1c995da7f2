/*
 * Runs one typing session at a time: open starts it, device events change it while its status is
 * Visible, and done or cancel ends it.
 */
#include "platform/input/screen_keyboard.h"

#include "platform/input/input_system.h"
#include "platform/scene/world.h"

namespace plat {

ScreenKeyboard& ScreenKeyboard::open(std::string text) {
  ScreenKeyboard& k = InputSystem::of(World::current()).keyboard();
  k.start(std::move(text));
  return k;
}

// Looks the input system up without making one, as open would; no world or no system counts as
// hidden.
bool ScreenKeyboard::isVisible() {
  World* w = World::currentOrNull();
  InputSystem* s = w ? w->system<InputSystem>() : nullptr;
  return s && s->keyboard().active();
}

void ScreenKeyboard::start(std::string text) {
  text_ = std::move(text);
  status_ = Status::Visible;
  active_ = true;
}

void ScreenKeyboard::deviceText(std::string text) {
  if (status_ == Status::Visible) text_ = std::move(text);
}

void ScreenKeyboard::deviceDone() {
  if (status_ != Status::Visible) return;
  status_ = Status::Done;
  active_ = false;
}

// text_ keeps what was typed, so only the status tells a cancel from a done.
void ScreenKeyboard::deviceCancel() {
  if (status_ != Status::Visible) return;
  status_ = Status::Canceled;
  active_ = false;
}

}  // namespace plat
