/*
 * Turns key presses into taps on interface buttons, with one state row per table entry. press and
 * release merely set flags as events arrive; dispatchUiEvents acts on them once a frame, with a
 * pointer id of its own for each row so that the taps of several keys do not mix.
 */
#include "frontend/key_controls.h"

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace frontend {

int keyControlFor(SDL_Keycode key) {
  if (key == SDLK_UNKNOWN) return -1;
  for (int i = 0; i < kKeyControlCount; ++i)
    for (SDL_Keycode k : kKeyControls[i].keys)
      if (k == key) return i;
  return -1;
}

KeyControls& KeyControls::of(plat::World& world) {
  if (auto* c = world.system<KeyControls>()) return *c;
  plat::UiSystem::of(world);
  return world.addSystem<KeyControls>(world);
}

void KeyControls::press(int row) {
  Row& r = rows_[std::size_t(row)];
  // Key repeat sends more presses while the key is down; they must not tap again.
  if (r.keyDown) return;
  r.keyDown = true;
  r.pressWaiting = true;
}

// A waiting press stays set, so a key pressed and let go between two frames still taps.
void KeyControls::release(int row) { rows_[std::size_t(row)].keyDown = false; }

plat::Button* KeyControls::findControl(const KeyControl& control) const {
  for (std::string_view name : control.controls) {
    if (name.empty()) continue;
    plat::Button* found = nullptr;
    world_->forEachActiveObject([&](plat::GameObject& o) {
      if (o.name() == name && o.getComponent<plat::RectTransform>())
        if (auto* b = o.getComponent<plat::Button>(); b && b->isInteractable()) found = b;
      return found == nullptr;
    });
    if (found) return found;
  }
  return nullptr;
}

void KeyControls::dispatchUiEvents() {
  plat::UiSystem& ui = plat::UiSystem::of(*world_);
  for (int i = 0; i < kKeyControlCount; ++i) {
    Row& r = rows_[std::size_t(i)];
    int id = kFirstPointerId + i;
    if (r.tapping) {
      ui.pointerUp(id, r.point);
      r.tapping = false;
      // Held on: the tapped control, when it is still there under the key, shows it is pressed.
      if (r.keyDown) {
        plat::Graphic* hit = ui.hitTest(r.point);
        auto* under = hit ? plat::UiSystem::handlerFor(&hit->object(), plat::PointerHandler::Click) : nullptr;
        if (r.control && under == r.control.get()) {
          r.control->onPointerDown({id, r.point, {}, r.point});
          r.shown = r.control;
        }
      }
      // The up and a new down never share a frame: a press that came meanwhile waits for the next
      // one.
      continue;
    }
    if (r.shown && (!r.keyDown || r.pressWaiting)) {
      r.shown->onPointerUp({id, r.point, {}, r.point});
      r.shown = {};
    }
    if (!r.pressWaiting) continue;
    r.pressWaiting = false;
    plat::Button* control = findControl(kKeyControls[i]);
    if (!control) continue;
    // findControl returns only objects with a RectTransform, so no check is needed. Opposite
    // corners average to the centre: (10, 20) and (50, 40) give (30, 30).
    auto corners = control->object().getComponent<plat::RectTransform>()->worldCorners();
    r.point = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    ui.pointerDown(id, r.point);
    r.control = plat::Ref<plat::Button>(control);
    r.tapping = true;
  }
}

}  // namespace frontend
