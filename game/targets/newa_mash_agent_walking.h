#pragma once
// The stairs volume: a person whose "Body" collider is inside walks at its stairs speed.

#include "platform/physics/collider.h"
#include "platform/scene/component.h"

class NewaMashAgentWalking : public plat::ComponentT<NewaMashAgentWalking> {
 public:
  static constexpr std::string_view kTypeName = "NewaMashAgentWalking";
  void onTriggerEnter(plat::Collider& other) override;
  void onTriggerExit(plat::Collider& other) override;
};
