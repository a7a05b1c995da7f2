/*
 * Names the values of the shop's enums, and words and tests an offer's conditions. Both name lists
 * follow the numeric order of their enums, so a new value needs its name at the same place.
 */
#include "game/rewards/shop_item.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 2> kHowToGet{"level", "friends_level"};
constexpr std::array<std::string_view, 5> kTypes{"gold", "bonus", "gun", "scope", "bullet"};
}  // namespace

std::span<const std::string_view> enumNames(achivedShopItem::HowToGetItem) { return kHowToGet; }
std::span<const std::string_view> enumNames(ShopItem::Type) { return kTypes; }

std::string achivedShopItem::GetAhiveText() const {
  if (howToGetItem == HowToGetItem::level) return "You need to be at least level " + std::to_string(level);
  return "Invite " + std::to_string(players) + " friends at least level " + std::to_string(level);
}

bool achivedShopItem::checkifIsAchived(std::int32_t playerLevel) const {
  return howToGetItem == HowToGetItem::level && playerLevel >= level;
}
