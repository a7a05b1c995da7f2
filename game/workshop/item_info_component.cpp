#include "game/workshop/item_info_component.h"

#include "game/mission/play_enum_names.h"

void itemInfoComponent::visitFields(plat::FieldVisitor& v) {
  itemInfo& i = info;
  v("name", i.name)("shortInfo", i.shortInfo)("image", i.image)("price", i.price)(
      "priceInGold", i.priceInGold)("bought", i.bought)("prchedMechanicLevel", i.prchedMechanicLevel)(
      "reloadSpeed", i.reloadSpeed)("fireSpped", i.fireSpped)("range", i.range)("stability", i.stability)(
      "damage", i.damage)("recoil", i.recoil)("magCopatible", i.magCopatible)("bulletsInMag", i.bulletsInMag)(
      "selectedBulletsName", i.selectedBulletsName)("timeToBuildInSec", i.timeToBuildInSec)(
      "startBuildT", i.startBuildT)("bulletType", i.bulletType)("bulletSpeedMs", i.bulletSpeedMs)(
      "scaleOptinal", i.scaleOptinal)("rotationOptinal", i.rotationOptinal)(
      "positionOptinal", i.positionOptinal)("basicItem", i.basicItem)(
      "bipodDefaultOnGun", i.bipodDefaultOnGun)("magIntegrated", i.magIntegrated)("typeOfItem", i.typeOfItem)(
      "spownScopePoint", spownScopePoint)("spownMagPoint", spownMagPoint)("spownBipodPoint", spownBipodPoint);
}

void registerWorkshopItemComponents(plat::ComponentRegistry& registry) { registry.add<itemInfoComponent>(); }
