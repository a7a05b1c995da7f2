/*
 * Turns key and right-button edges into taps on named buttons, with one Row of state for each
 * table row. Each frame the device edges set keyDown and pressWaiting, then dispatchUiEvents()
 * moves each row on: a waiting press sends pointerDown, the next frame sends pointerUp, and a key
 * still held then keeps the button looking pressed until release.
 */
#include "platform/ui/key_controls.h"

#include "platform/input/input_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace plat {

int keyControlFor(Key key) {
  if (key == kNoKey) return -1;
  for (int i = 0; i < kKeyControlCount; ++i)
    for (Key k : kKeyControls[i].keys)
      if (k == key) return i;
  return -1;
}

KeyControls& KeyControls::of(World& world) {
  if (auto* c = world.system<KeyControls>()) return *c;
  UiSystem::of(world);
  return world.addSystem<KeyControls>(world);
}

// A repeated down while the key is held is ignored. pressWaiting outlives release(), so a key that
// goes down and up within one frame still makes a tap.
void KeyControls::press(int row) {
  Row& r = rows_[std::size_t(row)];
  if (r.keyDown) return;
  r.keyDown = true;
  r.pressWaiting = true;
}

void KeyControls::release(int row) { rows_[std::size_t(row)].keyDown = false; }

Button* KeyControls::findControl(const KeyControl& control) const {
  // Names are tried in order, so a later one counts only when no active, interactable button has
  // an earlier one.
  for (std::string_view name : control.controls) {
    if (name.empty()) continue;
    Button* found = nullptr;
    world_->forEachActiveObject([&](GameObject& o) {
      if (o.name() == name && o.getComponent<RectTransform>())
        if (auto* b = o.getComponent<Button>(); b && b->isInteractable()) found = b;
      return found == nullptr;
    });
    if (found) return found;
  }
  return nullptr;
}

void KeyControls::readDeviceEdges() {
  using K = InputEvent::Kind;
  for (const DeviceEdge& e : InputSystem::of(*world_).deviceEdges()) {
    bool down = e.kind == K::KeyDown || e.kind == K::MouseDown;
    int row = -1;
    if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
      // Typing into a field presses nothing; letting go is always heard, so no key stays held.
      if (down && e.keyboardOpen) continue;
      row = keyControlFor(Key(e.id));
    } else if (e.id == MouseButton::Right) {
      row = kRightButtonControl;
    }
    if (row >= 0) down ? press(row) : release(row);
  }
}

void KeyControls::dispatchUiEvents() {
  readDeviceEdges();
  UiSystem& ui = UiSystem::of(*world_);
  for (int i = 0; i < kKeyControlCount; ++i) {
    Row& r = rows_[std::size_t(i)];
    int id = kFirstPointerId + i;
    if (r.tapping) {
      ui.pointerUp(id, r.point);
      r.tapping = false;
      // Held on: the tapped control, when it is still there under the key, shows it is pressed.
      if (r.keyDown) {
        Graphic* hit = ui.hitTest(r.point);
        auto* under = hit ? UiSystem::handlerFor(&hit->object(), PointerHandler::Click) : nullptr;
        // The tap may have hidden, covered or removed the button, so the pressed look returns only
        // if a hit at the same point still leads to it.
        if (r.control && under == r.control.get()) {
          r.control->onPointerDown({id, r.point, {}, r.point});
          r.shown = r.control;
        }
      }
      // A press that arrived during the tap stays in pressWaiting and is served in the next frame.
      continue;
    }
    if (r.shown && (!r.keyDown || r.pressWaiting)) {
      r.shown->onPointerUp({id, r.point, {}, r.point});
      r.shown = {};
    }
    if (!r.pressWaiting) continue;
    r.pressWaiting = false;
    Button* control = findControl(kKeyControls[i]);
    if (!control) continue;
    auto corners = control->object().getComponent<RectTransform>()->worldCorners();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre even when the button
    // is rotated.
    r.point = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    ui.pointerDown(id, r.point);
    r.control = Ref<Button>(control);
    r.tapping = true;
  }
}

}  // namespace plat
