/*
 * Registers the gold shop's component types with the given registry, and ShopItem, an asset rather
 * than a component, as a record type.
 */
#include "game/rewards/register_shop.h"

#include "game/rewards/ads.h"
#include "game/rewards/shop_item.h"
#include "game/rewards/shop_item_prefab.h"
#include "game/rewards/shop_items_iap.h"
#include "game/rewards/shoping_gold.h"
#include "platform/content/record_registry.h"

void registerShopComponents(plat::ComponentRegistry& registry) {
  registry.add<ShopingGold>();
  registry.add<ShopItemPrefab>();
  registry.add<ShopItemsIAP>();
  registry.add<Ads>();
  plat::registerRecordType<ShopItem>();
}
