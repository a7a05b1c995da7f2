/*
 * Answers game code's input questions by looking up the current world's input system on each call
 * and passing the question on. Without a world or an input system the answers are neutral: zero,
 * false, an empty span or a default touch. Nothing is cached here, so a change of current world
 * shows at the next call.
 */
#include "platform/input/input.h"

#include "platform/input/input_system.h"

namespace plat::Input {

namespace {
// Reading never creates the system: a world without one has no input yet.
const InputSystem* snapshot() {
  World* w = World::currentOrNull();
  return w ? w->system<InputSystem>() : nullptr;
}
}  // namespace

int touchCount() {
  auto* s = snapshot();
  return s ? int(s->touches().size()) : 0;
}

Touch getTouch(int index) {
  auto* s = snapshot();
  if (!s || index < 0 || index >= int(s->touches().size())) return {};
  return s->touches()[std::size_t(index)];
}

// The span owns nothing; read it within the frame, as beginFrameInput replaces the touch list.
std::span<const Touch> touches() {
  auto* s = snapshot();
  return s ? s->touches() : std::span<const Touch>();
}

Vec2 mousePosition() {
  auto* s = snapshot();
  return s ? s->mousePosition() : Vec2::zero();
}

bool getMouseButton(int b) {
  auto* s = snapshot();
  return s && s->mouseButton(b);
}
bool getMouseButtonDown(int b) {
  auto* s = snapshot();
  return s && s->mouseButtonDown(b);
}
bool getMouseButtonUp(int b) {
  auto* s = snapshot();
  return s && s->mouseButtonUp(b);
}
bool getKey(Key k) {
  auto* s = snapshot();
  return s && s->key(k);
}
bool getKeyDown(Key k) {
  auto* s = snapshot();
  return s && s->keyDown(k);
}
bool getKeyUp(Key k) {
  auto* s = snapshot();
  return s && s->keyUp(k);
}
bool anyKey() {
  auto* s = snapshot();
  return s && s->anyKey();
}
bool anyKeyDown() {
  auto* s = snapshot();
  return s && s->anyKeyDown();
}

}  // namespace plat::Input
