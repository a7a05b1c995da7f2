#include "game/workshop/item_info_component.h"

#include "game/workshop/bipod_item_info.h"
#include "game/workshop/mag_info.h"
#include "platform/content/content.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"

const plat::Sprite* itemPicture(const itemInfo& info) {
  plat::World* world = plat::World::currentOrNull();
  plat::Content* content = world ? plat::Content::of(*world) : nullptr;
  if (!content || info.image.empty()) return nullptr;
  if (plat::Texture* t = content->findTexture("Items/" + info.image)) return &plat::Sprite::fromTexture(*t);
  return nullptr;
}

void registerWorkshopItemComponents(plat::ComponentRegistry& registry) {
  registry.add<itemInfoComponent>();
  registry.add<MagInfo>();
  registry.add<BipodItemInfo>();
  registry.add<BipodAnimationsPlay>();
}
