#pragma once
// One card of the gold shop: the offer's picture, title, price line and, for a bonus, its
// duration. The shop fills it from a ShopItem and tells it whether the player already owns what
// it gives.

#include <cstdint>
#include <string>
#include <vector>

#include "game/rewards/shop_item.h"
#include "platform/scene/component.h"

class ShopItemPrefab : public plat::ComponentT<ShopItemPrefab> {
 public:
  static constexpr std::string_view kTypeName = "ShopItemPrefab";

  const plat::Sprite* itemImage = nullptr;
  std::int32_t award = 0;
  std::int32_t price = 0;
  plat::Ref<plat::GameObject> itemPrefab;
  ShopItem::Type type = ShopItem::Type::gold;
  std::string itemName;
  std::int32_t timeinH = 0;
  std::vector<achivedShopItem> freeItem;
  plat::Vec2 resizedImageSize{300, 300};
  std::int32_t awardPrice = 100;
  const plat::Sprite* goldenBarImg = nullptr;
  const plat::Sprite* timeImg = nullptr;
  plat::Color color = plat::Color::white();
  plat::Color Background = plat::Color::white();

  std::int64_t GetAward() const { return std::int64_t(award) * awardPrice; }
  std::int32_t GetPrice() const { return price; }
  // Whether the offer's template is marked bought; writing true marks this card purchased.
  bool SetItemBuyed() const;
  void SetItemBuyed(bool buyed);

  // Fills the card. `buyed`: the player already holds what it gives (the rifle or part, or this
  // bonus is the active one).
  void onStartSetItems(const ShopItem& item, bool buyed);

  void visitFields(plat::FieldVisitor& v) override {
    v("resizedImageSize", resizedImageSize)("awardPrice", awardPrice)("goldenBarImg", goldenBarImg)("timeImg",
                                                                                                    timeImg);
  }

 private:
  void showPurchased();
};
