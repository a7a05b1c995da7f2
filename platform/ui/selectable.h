#pragma once
// Controls the player presses: the shared interactable switch and state tint, and the button.

#include <vector>

#include "platform/core/event.h"
#include "platform/scene/call_binding.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace plat {

class Selectable : public PointerHandler {
 public:
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Interactable itself, inside groups that allow it, and enabled on an active object.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }

  unsigned pointerEvents() const override { return Down | Up; }
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void onEnable() override { applyTint(); }
  void onDisable() override;
  void visitFields(FieldVisitor& v) override {
    v("interactable", interactable_)("targetGraphic", targetGraphic)("normalColor", normalColor)(
        "pressedColor", pressedColor)("disabledColor", disabledColor);
  }

 protected:
  void applyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public ComponentT<Button, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "Button";
  // Handlers added by game code, called after the content's bindings.
  plat::Event<> onClick;
  std::vector<CallBinding> clickBindings;

  // What a tap does: the bindings, then the handlers; nothing when not interactable.
  void press();

  unsigned pointerEvents() const override { return Down | Up | Click; }
  void onPointerClick(const PointerEvent&) override { press(); }
  void visitFields(FieldVisitor& v) override {
    Selectable::visitFields(v);
    v("onClick", clickBindings);
  }
};

}  // namespace plat
