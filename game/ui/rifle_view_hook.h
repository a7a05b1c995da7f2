#pragma once
// What the rifle view's drag handlers call: the rifle assembly screen that opened last turns the
// shown rifle as the player drags.

#include "game/ui/current_hook.h"

class RifleViewHook {
 public:
  virtual ~RifleViewHook() = default;
  virtual void StarRotateGun() = 0;  // a drag over the rifle view begins
  virtual void RotateGun() = 0;      // the drag moves

  // The assembly screen's current instance, or nullptr when none is open.
  static RifleViewHook* current() { return widgets::CurrentHook<RifleViewHook>::get(); }
  using Handle = widgets::CurrentHook<RifleViewHook>::Handle;
  static Handle handle() { return widgets::CurrentHook<RifleViewHook>::handle(); }
  static void setCurrent(RifleViewHook* hook, const plat::Tracked* lifetime = nullptr) {
    widgets::CurrentHook<RifleViewHook>::set(hook, lifetime);
  }
};
