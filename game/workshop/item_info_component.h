#pragma once
// The catalogue record as it sits on a rifle or part template ("itemInfo" in content files): the
// record itself and the rifle model's mount points, where the bench and the assembly put the
// scope, the magazine and the bipod. Runtime state of the record (bought, the build start, the
// fitted parts) is written by the hub, so content leaves it at its defaults.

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
  plat::Ref<plat::GameObject> scopeOnGun, magInGun, bipodOnGun;

  void visitFields(plat::FieldVisitor& v) override;
};

// Adds the catalogue item component to a registry under its content name.
void registerWorkshopItemComponents(plat::ComponentRegistry& registry);
