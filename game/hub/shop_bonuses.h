#pragma once
// What the hub asks of the gold shop's timed bonuses: the duration and picture of the bonus of a
// name. The shop sets itself current while the hub is loaded; without a shop no bonus is known.

#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/current_hook.h"
#include "platform/render/sprite.h"

class ShopBonuses {
 public:
  virtual ~ShopBonuses() = default;
  // The duration in whole hours of the bonus offer of that name, or none.
  virtual std::optional<std::int32_t> bonusHours(const std::string& name) const = 0;
  virtual const plat::Sprite* bonusImage(const std::string& name) const = 0;

  static ShopBonuses* current() { return widgets::CurrentHook<ShopBonuses>::get(); }
  static void setCurrent(ShopBonuses* shop, const plat::Tracked* lifetime) {
    widgets::CurrentHook<ShopBonuses>::set(shop, lifetime);
  }
};
