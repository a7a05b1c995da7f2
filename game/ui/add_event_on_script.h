#pragma once
// The rifle view's drag handlers: a drag that begins calls StarRotateGun and each move calls
// RotateGun on the rifle assembly screen that is open, which is remembered on first use.

#include <string_view>

#include "game/ui/rifle_view_hook.h"
#include "platform/ui/pointer.h"

class addEventOnScript : public plat::ComponentT<addEventOnScript, plat::PointerHandler> {
 public:
  static constexpr std::string_view kTypeName = "addEventOnScript";

  void StartDarg();
  void Darg();

  unsigned pointerEvents() const override { return BeginDrag | Drag; }
  void onBeginDrag(const plat::PointerEvent&) override { StartDarg(); }
  void onDrag(const plat::PointerEvent&) override { Darg(); }
  // Content bindings: "StartDarg" and "Darg".
  bool invoke(std::string_view method, std::string_view argument) override;

 private:
  // The remembered screen; once it has been destroyed, the screen open now.
  RifleViewHook* bench();
  RifleViewHook::Handle bench_;
};
