#pragma once
// The map's machinery controller: the cable car (doors, cabin and wheel animations, arrival and
// departure), its riders through the cabin's trigger, and the blinking tower light. One per map,
// reachable through self().

#include <string_view>

#include "game/targets/ports/cable_car.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class gondolaControler;
class GondolaOnGround;

class MoutionGameRuner : public plat::ComponentT<MoutionGameRuner, CableCar> {
 public:
  static constexpr std::string_view kTypeName = "MoutionGameRuner";
  static constexpr float kTowerLightSeconds = 5;
  static constexpr int kArrivalEarliest = 3;  // seconds, both ends drawn
  static constexpr int kArrivalLatest = 59;
  static constexpr float kRideSeconds = 35;
  static constexpr float kDoorSeconds = 2;

  // (the doors' and the cabin's state and the cabin itself are the port's, CableCar)
  int gondolaComeUpSec = 0;
  plat::Ref<plat::GameObject> gondolaDoors;
  plat::Ref<plat::GameObject> gondoloWhile;
  plat::Ref<plat::GameObject> towerLight;
  bool towerLightStatus = true;
  plat::Ref<plat::AudioSource> cableCartSoundSource;
  const plat::AudioClip* cableCartSoundEffect = nullptr;
  plat::Ref<gondolaControler> gondolaOpenCloseDor;
  plat::Ref<GondolaOnGround> gondolaOFMap;
  plat::Ref<plat::Animator> gondloaDoorsAni;
  plat::Ref<plat::Animator> gondloaAni;
  plat::Ref<plat::Animator> gondolaWhile;

  // The current map's controller; nullptr when none.
  static MoutionGameRuner* self();

  // The runner at mission start: true when an objective is to kill the man with the suitcase, who
  // arrives by the cable car; otherwise the riders the map places in the cabin leave the map.
  void GondolaStartDownMission(bool pmissionStat);
  void SetGondolaAnimations();

  plat::Routine OpenDors() override;
  plat::Routine CloseDors() override;
  plat::Routine gondolaDown(float closeTime) override;
  plat::Routine gondolaUp(float gondolaStartGoingUp, float closeTime);
  plat::Routine TowerLightOnOFf(float t);

  Gondola* cabinTrigger() const override;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void visitFields(plat::FieldVisitor& v) override;

 private:
  void playCableSound();
};
