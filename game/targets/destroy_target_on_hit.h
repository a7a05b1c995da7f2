#pragma once
// A volume that takes people off the map: a person whose collider enters it is destroyed at once,
// whole. The runner is not told; its entries read the person as gone.

#include <string_view>

#include "platform/scene/component.h"

class DestroyTargetOnHit : public plat::ComponentT<DestroyTargetOnHit> {
 public:
  static constexpr std::string_view kTypeName = "DestroyTargetOnHit";
  void onTriggerEnter(plat::Collider& other) override;
};
