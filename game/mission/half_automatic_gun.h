#pragma once
// A half-automatic rifle: ready again a moment after each shot, with a faster reload while
// bullets are left in the magazine.

#include <string_view>

#include "game/mission/main_animations_script.h"

class HalfAutomaticGun : public plat::ComponentT<HalfAutomaticGun, MainAnimationsScript> {
 public:
  static constexpr std::string_view kTypeName = "HalfAutomaticGun";
  static constexpr float kAfterShotSeconds = 0.3f;

  animationsNameAndSpeed reloadFullMag{"metarig|ReloadFullMag", 1};
  const plat::AudioClip* reloadFullMagSound = nullptr;
  float startsReloadFullMag = 0;

  void ReloadAnimation() override;
  void RemoveSound() override;
  void visitFields(plat::FieldVisitor& v) override;

 protected:
  plat::Routine setFireAnimationState() override;
};
