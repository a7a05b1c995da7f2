#pragma once
// The rifle animation component of a plain rifle: one fire and one reload animation, each followed
// by a half-second before the rifle may act again. The other rifle families derive from it.

#include <string>
#include <string_view>

#include "game/mission/all_animator_sum.h"
#include "game/mission/animated_rifle.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class MainAnimationsScript : public plat::ComponentT<MainAnimationsScript>, public AllAnimatorSum {
 public:
  static constexpr std::string_view kTypeName = "MainAnimationsScript";
  static constexpr float kBackToReadySeconds = 0.5f;

  bool canPlayAnimation = true;
  animationsNameAndSpeed Fire{"metarig|Fire", 1};
  const plat::AudioClip* fireSound = nullptr;
  float FireSoundStart = 0;
  animationsNameAndSpeed Reload{"metarig|Reload", 1};
  const plat::AudioClip* reloadSound = nullptr;
  float reloadSoundStart = 0;
  animationsNameAndSpeed StartAnimation{"metarig|StartAnim", 1};
  const plat::AudioClip* startAnimSound = nullptr;
  float startAnimSoundStart = 0;
  std::string curentState;
  plat::Ref<plat::Animator> animator;
  plat::Ref<plat::GameObject> gun;
  plat::Ref<plat::Component> gunScript;  // the rifle (AnimatedRifle)

  // AllAnimatorSum
  void StartAnimationAnimation() override;
  void FireAnimation() override;
  void ReloadAnimation() override;
  bool getCanPlayAnimation() override { return canPlayAnimation; }
  float getAnimationTime(const animationsNameAndSpeed& animation) override;
  float GetReloadTime() override;
  float GetStartAnimTime() override;
  void RemoveSound() override;

  void ChangeCurentStateAnimation(const animationsNameAndSpeed& newState, bool goBackAnimation);
  void CanPlayAnimatonNext();
  // Takes the animator and the rifle from this object and registers the sound release.
  void setAnimation();

  void visitFields(plat::FieldVisitor& v) override;

 protected:
  virtual plat::Routine setFireAnimationState();
  plat::Routine returnCanPlayAnimation(animationsNameAndSpeed state);
  plat::Routine startSoundByAnimation(const plat::AudioClip* sound, float time);
  void playSoundAfter(const plat::AudioClip* sound, float time);
  AnimatedRifle* rifle();
  void setUpOnce();
  static void unload(const plat::AudioClip* clip);

 private:
  bool setUp_ = false;
};
