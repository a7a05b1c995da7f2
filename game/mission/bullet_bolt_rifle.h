#pragma once
// A bolt-action rifle fed one bullet at a time: a reload opens the breech, pushes each missing
// bullet in and closes it, driven through the animator's integer "Reload".

#include <string_view>

#include "game/mission/bolt_rifles_animatio_n_sc.h"

class BulletBoltRifle : public plat::ComponentT<BulletBoltRifle, BoltRiflesAnimatioNSc> {
 public:
  static constexpr std::string_view kTypeName = "BulletBoltRifle";
  static constexpr float kPushLead = 0.25f;  // each push starts this much before its clip ends

  animationsNameAndSpeed openBullet{"metarig|Open", 1};
  const plat::AudioClip* openSound = nullptr;
  float startOpenSound = 0;
  animationsNameAndSpeed CloseBullet{"metarig|Close", 1};
  const plat::AudioClip* closeSound = nullptr;
  float startCloseSound = 0;
  int bulletsToLoad = 0;

  void ReloadAnimation() override;
  float GetReloadTime() override;
  void RemoveSound() override;
  void visitFields(plat::FieldVisitor& v) override;

 protected:
  float fireSoundDelay() const override { return FireSoundStart; }
  plat::Routine reloadBullet();
};
