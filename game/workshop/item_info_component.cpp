#include "game/workshop/item_info_component.h"

#include "game/workshop/bipod_item_info.h"
#include "game/workshop/mag_info.h"

void registerWorkshopItemComponents(plat::ComponentRegistry& registry) {
  registry.add<itemInfoComponent>();
  registry.add<MagInfo>();
  registry.add<BipodItemInfo>();
  registry.add<BipodAnimationsPlay>();
}
