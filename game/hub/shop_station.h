#pragma once
// What the hub camera asks of the gold shop behind the safe: open it (on its gold tab, or on its
// bonus tab from the mission board's bonus button) and close it on back. The shop sets itself
// current while the hub is loaded; without a shop the safe opens its camera only.

#include "game/ui/current_hook.h"

class ShopStation {
 public:
  virtual ~ShopStation() = default;
  virtual void OnStart() = 0;
  virtual void OnStartGoOnBonus() = 0;
  virtual void Quit() = 0;

  static ShopStation* current() { return widgets::CurrentHook<ShopStation>::get(); }
  static void setCurrent(ShopStation* shop, const plat::Tracked* lifetime) {
    widgets::CurrentHook<ShopStation>::set(shop, lifetime);
  }
};
