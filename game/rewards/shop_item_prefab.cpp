/*
 * Copies a shop offer into a card and sets the card's named child widgets to match.
 * onStartSetItems works in passes: title and picture, award, price, then the changes for a bonus
 * or a weapon. Later passes override widgets set earlier, so their order matters. Children missing
 * from the card are skipped.
 */
#include "game/rewards/shop_item_prefab.h"

#include "game/profile/formater.h"
#include "game/profile/time_format.h"
#include "game/ui/widget_tree.h"
#include "game/workshop/item_info_component.h"
#include "platform/ui/graphic.h"

namespace {

plat::GameObject* child(plat::GameObject& card, std::string_view name) {
  return widgets::findChild(card, name);
}

void show(plat::GameObject& card, std::string_view name, bool on) {
  if (plat::GameObject* o = child(card, name)) o->setActive(on);
}

void setText(plat::GameObject& card, std::string_view name, std::string text) {
  if (auto* t = widgets::findChildComponent<plat::Text>(card, name)) t->setText(std::move(text));
}

}  // namespace

// The template's own bought flag is the source; an offer without a template, or with one lacking
// the component, counts as not bought.
bool ShopItemPrefab::SetItemBuyed() const {
  auto* info = itemPrefab ? itemPrefab->getComponent<itemInfoComponent>() : nullptr;
  return info && info->info.bought;
}

void ShopItemPrefab::SetItemBuyed(bool buyed) {
  // Passing false changes nothing: a card already marked purchased is not turned back.
  if (buyed) showPurchased();
}

void ShopItemPrefab::showPurchased() {
  show(object(), "GoldenBar", false);
  show(object(), "Price", true);
  setText(object(), "Price", "PURCHASED");
}

void ShopItemPrefab::onStartSetItems(const ShopItem& item, bool buyed) {
  plat::GameObject& card = object();
  itemImage = item.itemImage;
  award = item.award;
  price = item.price;
  itemPrefab = item.itemPrefab;
  type = item.type;
  itemName = item.name();
  timeinH = item.timeinH;
  freeItem = item.freeItem;
  awardPrice = item.awardPrice;
  color = item.color;
  Background = item.Background;

  // The title comes from the template's component; with no component or an empty name it is left
  // as the card has it.
  auto* info = itemPrefab ? itemPrefab->getComponent<itemInfoComponent>() : nullptr;
  if (info && !info->info.name.empty()) {
    show(card, "Title", true);
    setText(card, "Title", info->info.name);
  }
  if (type != ShopItem::Type::gold) show(card, "Background", false);
  // The picture goes to the rifle's place on a weapon card and to the main place otherwise.
  std::string_view picture = itemPrefab ? "GunImage" : "itemMainImage";
  show(card, "GunImage", itemPrefab.get() != nullptr);
  show(card, "itemMainImage", !itemPrefab);
  if (auto* img = widgets::findChildComponent<plat::Image>(card, picture)) img->sprite = itemImage;

  // The product of award and awardPrice decides: 5 at 100 shows 500, while 0 hides the line and
  // gives the main picture the size resizedImageSize.
  if (GetAward() <= 0) {
    show(card, "Award", false);
    if (auto* main = child(card, "itemMainImage"))
      if (auto* rt = main->getComponent<plat::RectTransform>()) rt->setSizeDelta(resizedImageSize);
  } else {
    show(card, "Award", true);
    setText(card, "Award", Formater::moneyFormat(GetAward()));
  }

  // Ownership is tested before the price, so an owned free offer reads PURCHASED, not FREE.
  if (SetItemBuyed() || buyed) {
    showPurchased();
  } else if (price <= 0) {
    show(card, "GoldenBar", false);
    setText(card, "Price", "FREE");
  } else {
    setText(card, "Price", Formater::moneyFormat(price));
    show(card, "GoldenBar", true);
    if (auto* bar = widgets::findChildComponent<plat::Image>(card, "GoldenBar"); bar && goldenBarImg)
      bar->sprite = goldenBarImg;
  }
  // Only a bonus has a duration to show; a weapon's card keeps its award line as it is.
  if (type == ShopItem::Type::bonus) {
    // A bonus with no award had this line hidden above, so it is shown again to carry the
    // duration.
    show(card, "Award", true);
    show(card, "CoinImage", true);
    if (auto* coin = widgets::findChildComponent<plat::Image>(card, "CoinImage"); coin && timeImg)
      coin->sprite = timeImg;
    setText(card, "Award", TimeFormat::calculateTimeToStrTwoDigits(timeinH, true));
  }
  if (item.isWeapon()) {
    show(card, "BorderGuns", true);
    show(card, "BackgroundGuns", true);
    if (auto* border = widgets::findChildComponent<plat::Image>(card, "BorderGuns")) border->color = color;
    if (auto* back = widgets::findChildComponent<plat::Image>(card, "BackgroundGuns"))
      back->color = Background;
    show(card, "CoinImage", false);
  }
}
