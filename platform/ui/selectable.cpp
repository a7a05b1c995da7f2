/*
 * Keeps a control's pressed and interactable flags and repaints its graphic whenever one of them
 * changes. Groups and activity are tested at the moment of a press, while the tint reads only the
 * control's own two flags.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas.h"

namespace plat {

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  // Switching off mid-press ends the press, so switching on again shows the normal colour.
  if (!on) pressed_ = false;
  applyTint();
}

bool Selectable::isInteractable() const {
  return interactable_ && isActiveAndEnabled() && groupsInteractable(object());
}

void Selectable::onPointerDown(const PointerEvent&) {
  if (!isInteractable()) return;
  pressed_ = true;
  applyTint();
}

void Selectable::onPointerUp(const PointerEvent&) {
  pressed_ = false;
  applyTint();
}

void Selectable::onDisable() {
  pressed_ = false;
  applyTint();
}

void Selectable::applyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) g = object().getComponent<Graphic>();
  if (!g) return;
  g->tint = !interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::press() {
  if (!isInteractable()) return;
  for (const auto& b : clickBindings) b.invoke();
  onClick.invoke();
}

}  // namespace plat
