#pragma once
// One offer of the gold shop: a resource record under "ShopItems/" whose record name is the
// offer's name. A timed bonus is sold for gold; a rifle, scope or bullet is given free or for gold
// once the player meets every condition in `freeItem` (a player level, or a number of invited
// friends of a level).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

// One condition of an offer.
struct achivedShopItem {
  enum class HowToGetItem { level = 0, friends_level = 1 };

  bool achived = false;
  std::int32_t level = 0;
  std::int32_t players = 0;
  HowToGetItem howToGetItem = HowToGetItem::level;

  // "You need to be at least level 5", "Invite 3 friends at least level 3".
  std::string GetAhiveText() const;
  // A level condition holds at that player level or above; a friends condition only once the
  // server has counted the friends (ShowInvitedUsers), so it is never achieved here.
  bool checkifIsAchived(std::int32_t playerLevel) const;

  void visitFields(plat::FieldVisitor& v) {
    v("achived", achived)("level", level)("players", players)("howToGetItem", howToGetItem);
  }
};
std::span<const std::string_view> enumNames(achivedShopItem::HowToGetItem);

struct ShopItem : plat::Asset {
  static constexpr std::string_view kTypeName = "ShopItem";
  enum class Type { gold = 0, bonus = 1, gun = 2, scope = 3, bullet = 4 };

  explicit ShopItem(std::string name) : plat::Asset(std::move(name)) {}
  std::string_view kind() const override { return kTypeName; }

  const plat::Sprite* itemImage = nullptr;
  std::int32_t award = 0;
  std::int32_t price = 0;                  // gold; 0 or less is free
  plat::Ref<plat::GameObject> itemPrefab;  // the rifle or part template the offer gives
  Type type = Type::gold;
  std::vector<achivedShopItem> freeItem;
  std::int32_t awardPrice = 100;
  std::int32_t timeinH = 0;  // a bonus's duration in hours
  plat::Color color = plat::Color::white();
  plat::Color Background = plat::Color::white();

  bool isWeapon() const { return type == Type::gun || type == Type::scope || type == Type::bullet; }

  void visitFields(plat::FieldVisitor& v) {
    v("itemImage", itemImage)("award", award)("price", price)("itemPrefab", itemPrefab)("type", type)(
        "freeItem", freeItem)("awardPrice", awardPrice)("timeinH", timeinH)("color", color)("Background",
                                                                                            Background);
  }
};
std::span<const std::string_view> enumNames(ShopItem::Type);
