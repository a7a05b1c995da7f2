#pragma once
// A lamp: a shot puts its light out, draws the nearest bodyguard over and lets it fall. The shot
// itself scores the lamp.

#include <string_view>

#include "game/targets/ports/shot_reactors.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class hitLamp : public plat::ComponentT<hitLamp>, public LampShotReactor {
 public:
  static constexpr std::string_view kTypeName = "hitLamp";
  static constexpr float kLookRadius = 100;
  static constexpr float kRemoveSeconds = 5;

  plat::Ref<plat::GameObject> lamp;  // the light's object
  const plat::Material* destroyedMat = nullptr;

  void destroyLamp() override;

  void visitFields(plat::FieldVisitor& v) override { v("lamp", lamp)("destroyedMat", destroyedMat); }

 private:
  bool broken_ = false;  // a lamp breaks once; later hits on the falling lamp change nothing
};
