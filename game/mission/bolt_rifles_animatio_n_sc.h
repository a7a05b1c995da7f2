#pragma once
// A bolt-action rifle: after each shot the bolt is worked (the load animation) before the rifle
// may fire again.

#include <string_view>

#include "game/mission/main_animations_script.h"

class BoltRiflesAnimatioNSc : public plat::ComponentT<BoltRiflesAnimatioNSc, MainAnimationsScript> {
 public:
  static constexpr std::string_view kTypeName = "BoltRiflesAnimatioNSc";
  static constexpr float kBeforeLoadSeconds = 1.3f;

  animationsNameAndSpeed loadGun{"metarig|Load", 1};
  const plat::AudioClip* loadSound = nullptr;
  float ladSoundStart = 0.34f;

  void RemoveSound() override;
  void visitFields(plat::FieldVisitor& v) override;

 protected:
  plat::Routine setFireAnimationState() override;
  // Seconds from the trigger pull to the fire sound.
  virtual float fireSoundDelay() const { return 0; }
};
