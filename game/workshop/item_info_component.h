#pragma once
// The catalogue record as it sits on a rifle or part template ("itemInfo" in content files): the
// record itself and the rifle model's mount points, where the bench and the assembly put the
// scope, the magazine and the bipod. Runtime state of the record (bought, the build start, the
// fitted parts) is written by the hub, so content leaves it at its defaults.

#include "game/mission/play_enum_names.h"
#include "game/workshop/item_info.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

class itemInfoComponent : public plat::ComponentT<itemInfoComponent> {
 public:
  static constexpr std::string_view kTypeName = "itemInfo";

  itemInfo info;
  plat::Ref<plat::GameObject> spownScopePoint, spownMagPoint, spownBipodPoint;
  // The part templates fitted to a rifle (runtime state the hub and the assembly write).
  plat::Ref<itemInfoComponent> scopeOnGun, magInGun, bipodOnGun;

  // Inline, so that the mission's rifle can read a template's record without linking the workshop.
  void visitFields(plat::FieldVisitor& v) override {
    itemInfo& i = info;
    v("name", i.name)("shortInfo", i.shortInfo)("image", i.image)("price", i.price)(
        "priceInGold", i.priceInGold)("bought", i.bought)("prchedMechanicLevel", i.prchedMechanicLevel)(
        "reloadSpeed", i.reloadSpeed)("fireSpped", i.fireSpped)("range", i.range)("stability", i.stability)(
        "damage", i.damage)("recoil", i.recoil)("magCopatible", i.magCopatible)(
        "bulletsInMag", i.bulletsInMag)("selectedBulletsName", i.selectedBulletsName)(
        "timeToBuildInSec", i.timeToBuildInSec)("startBuildT", i.startBuildT)("bulletType", i.bulletType)(
        "bulletSpeedMs", i.bulletSpeedMs)("scaleOptinal", i.scaleOptinal)(
        "rotationOptinal", i.rotationOptinal)("positionOptinal", i.positionOptinal)("basicItem", i.basicItem)(
        "bipodDefaultOnGun", i.bipodDefaultOnGun)("magIntegrated", i.magIntegrated)(
        "typeOfItem", i.typeOfItem)("spownScopePoint", spownScopePoint)("spownMagPoint", spownMagPoint)(
        "spownBipodPoint", spownBipodPoint);
  }
};

namespace plat {
class Sprite;
}

// The item's card and option picture ("Items/" + its image), or nullptr when content has none.
const plat::Sprite* itemPicture(const itemInfo& info);

// Adds the catalogue item component to a registry under its content name.
void registerWorkshopItemComponents(plat::ComponentRegistry& registry);
