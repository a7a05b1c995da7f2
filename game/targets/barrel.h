#pragma once
// An explosive barrel: a shot blows it up, killing the people in its radius as an accident (the
// player earns its bonus for each) and setting off the barrels around it in the same frame.

#include <string_view>

#include "game/targets/ports/shot_reactors.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class Barrel : public plat::ComponentT<Barrel>, public BarrelShotReactor {
 public:
  static constexpr std::string_view kTypeName = "Barrel";
  static constexpr float kBlastForce = 1800;
  static constexpr float kBlastUpwards = 3;
  static constexpr float kFireSeconds = 10;
  static constexpr float kExplosionSeconds = 0.2f;

  plat::Ref<plat::Component> runner;  // the mission runner; the current one when empty
  plat::Ref<plat::GameObject> destroyeadBarrel;
  plat::Ref<plat::GameObject> explosionParticle;
  plat::Ref<plat::GameObject> fireParticle;
  const plat::AudioClip* explosionSound = nullptr;
  float explosionRadius = 10;
  bool barrelDestroyed = false;
  int pontsToAdd = 100;
  plat::Ref<plat::Component> controlCamera;  // looked up by type on first use
  bool destroyed = false;

  // The shot calls it with true; a neighbouring barrel's blast with false (one sound per chain).
  void setBarrelDastroyed(bool playSound) override;
  // Unloads the explosion clip's audio data (the runner calls it when the run is quit).
  void RrmoveexlosionSound();

  void visitFields(plat::FieldVisitor& v) override {
    v("runner", runner)("destroyeadBarrel", destroyeadBarrel)("explosionParticle", explosionParticle)(
        "fireParticle", fireParticle)("explosionSound", explosionSound)("explosionRadius", explosionRadius)(
        "barrelDestroyed", barrelDestroyed)("pontsToAdd", pontsToAdd)("controlCamera", controlCamera)(
        "destroyed", destroyed);
  }

 private:
  void blast();
};
