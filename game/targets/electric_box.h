#pragma once
// An electric box: a shot makes it spark, shocks the people standing at its height, draws the
// nearest bodyguard over to look and, three times in ten, puts out the lights it powers.

#include <string_view>
#include <vector>

#include "game/targets/ports/shot_reactors.h"
#include "platform/anim/animator.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class ElectricBox : public plat::ComponentT<ElectricBox>, public ElectricBoxShotReactor {
 public:
  static constexpr std::string_view kTypeName = "ElectricBox";
  static constexpr float kSparkHeight = 0.5f;
  static constexpr float kSparkSeconds = 1;
  static constexpr float kShockCentreHeight = 1.5f;
  static constexpr float kShockLowest = 0.5f;
  static constexpr float kShockHighest = 2.5f;
  static constexpr float kLookRadius = 100;

  plat::Ref<plat::Animator> animator;  // the parent's; looked up when the box blows
  plat::Ref<plat::GameObject> particle;
  float explosionRadius = 8;
  std::vector<plat::Ref<plat::GameObject>> lights;
  const plat::Material* destroyedMat = nullptr;
  bool destroyed = false;
  plat::Ref<plat::Component> controlCamera;
  int pontsToAdd = 100;

  void setElectricBoxDestroyed() override;

  void visitFields(plat::FieldVisitor& v) override {
    v("animator", animator)("particle", particle)("explosionRadius", explosionRadius)("lights", lights)(
        "destroyedMat", destroyedMat)("destroyed", destroyed)("controlCamera", controlCamera)("pontsToAdd",
                                                                                              pontsToAdd);
  }
};
