#pragma once
// The hidden-body volume: a dead person whose head leaves it (a body falling off a ledge) pays
// addPoints once.

#include <vector>

#include "game/targets/ports/mission_view.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"

class Target2;

class HideTarget : public plat::ComponentT<HideTarget> {
 public:
  static constexpr std::string_view kTypeName = "HideTarget";
  int addPoints = 150;
  plat::Ref<MissionView> controlCamera;

  void onTriggerExit(plat::Collider& other) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("addPoints", addPoints)("controlCamera", controlCamera);
  }

 private:
  std::vector<plat::Ref<Target2>> paid_;
};
