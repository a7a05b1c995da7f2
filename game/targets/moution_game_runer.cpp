/*
 * Runs the cable car's arrival and departure as timed routines that keep flags, animations and
 * riders in step. At mission start, GondolaStartDownMission either removes the cabin's riders or
 * hides them and starts gondolaUp, which waits, brings the cabin in and then starts OpenDors. The
 * routines share gondolaPosUp, and the doors open only while it is true. A separate endless
 * routine blinks the tower light.
 */
#include "game/targets/moution_game_runer.h"

#include "game/targets/gondola.h"
#include "game/targets/gondola_controler.h"
#include "game/targets/gondola_on_ground.h"
#include "game/targets/ports/mission_view.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"

namespace {

plat::Animator* animatorOf(const plat::Ref<plat::GameObject>& o) {
  return o ? o->getComponent<plat::Animator>() : nullptr;
}
void play(const plat::Ref<plat::Animator>& a, std::string_view state) {
  if (a) a->play(state);
}
MissionView* playerCamera() {
  plat::World* world = plat::World::currentOrNull();
  return world ? world->findObjectOfType<MissionView>() : nullptr;
}

}  // namespace

// The port stores the instance as a CableCar, so the cast also gives nullptr when the registered
// machinery is of another kind.
MoutionGameRuner* MoutionGameRuner::self() { return dynamic_cast<MoutionGameRuner*>(CableCar::self()); }

void MoutionGameRuner::visitFields(plat::FieldVisitor& v) {
  v("gondolaDoorsOpen", gondolaDoorsOpen)("gondolaPosUp", gondolaPosUp)("gondolaComeUpSec", gondolaComeUpSec)(
      "gondolaDoors", gondolaDoors)("gondola", gondola)("gondoloWhile", gondoloWhile)(
      "towerLight", towerLight)("towerLightStatus", towerLightStatus)(
      "cableCartSoundSource", cableCartSoundSource)("cableCartSoundEffect", cableCartSoundEffect)(
      "gondolaOpenCloseDor", gondolaOpenCloseDor)("gondolaOFMap", gondolaOFMap)(
      "gondloaDoorsAni", gondloaDoorsAni)("gondloaAni", gondloaAni)("gondolaWhile", gondolaWhile);
}

void MoutionGameRuner::SetGondolaAnimations() {
  gondloaDoorsAni = animatorOf(gondolaDoors);
  gondloaAni = animatorOf(gondola);
  gondolaWhile = animatorOf(gondoloWhile);
}

// Found before any start() runs, so that the runner's start may already set up the mission.
void MoutionGameRuner::awake() {
  SetGondolaAnimations();
  self_ = plat::Ref<CableCar>(this);
}

void MoutionGameRuner::start() {
  SetGondolaAnimations();
  startRoutine(TowerLightOnOFf(kTowerLightSeconds));
}

void MoutionGameRuner::onDestroy() {
  // Cleared only while it still refers to this controller, so a newer one that has already
  // registered itself is kept.
  if (self_.get() == this) self_.reset();
}

Gondola* MoutionGameRuner::cabinTrigger() const {
  if (gondolaOFMap && gondolaOFMap->gondola) return gondolaOFMap->gondola.get();
  return gondola ? gondola->getComponentInChildren<Gondola>(true) : nullptr;
}

void MoutionGameRuner::GondolaStartDownMission(bool pmissionStat) {
  if (!gondloaAni) SetGondolaAnimations();
  Gondola* cabin = cabinTrigger();
  if (pmissionStat) {
    // With a draw of 20, the ride starts after 20 s, the doors are told to open at 20 + 35 = 55 s
    // and count as open at 57 s. The draw is at least 3 s, so the riders are hidden below before
    // gondolaUp undoes it.
    gondolaComeUpSec = plat::Random::range(kArrivalEarliest, kArrivalLatest);
    startRoutine(gondolaUp(float(gondolaComeUpSec), kRideSeconds));
    if (MissionView* camera = playerCamera()) camera->setMainTargetDead(true);
    if (cabin) cabin->HideAllTaregtsOnGondola(true);
  } else if (cabin) {
    cabin->RemoveAllTaregtsOnGondola();
  }
}

void MoutionGameRuner::playCableSound() {
  if (cableCartSoundSource && cableCartSoundEffect)
    cableCartSoundSource->playOneShot(*const_cast<plat::AudioClip*>(cableCartSoundEffect));
}

plat::Routine MoutionGameRuner::OpenDors() {
  if (!gondolaPosUp) co_return;
  play(gondloaDoorsAni, "DoorGondolaOpen");
  co_await plat::waitSeconds(kDoorSeconds);
  // Set after the door animation's 2 s, so readers of the flags see the earlier state while the
  // doors are still moving.
  gondolaDoorsOpen = true;
  if (gondolaOpenCloseDor) gondolaOpenCloseDor->dorsOpenClose = true;
}

plat::Routine MoutionGameRuner::CloseDors() {
  play(gondloaDoorsAni, "DoorGondolaClose");
  co_await plat::waitSeconds(kDoorSeconds);
  gondolaDoorsOpen = false;
  if (gondolaOpenCloseDor) gondolaOpenCloseDor->dorsOpenClose = false;
}

plat::Routine MoutionGameRuner::gondolaDown(float closeTime) {
  // Stays true for the whole of closeTime, so OpenDors still works until the cabin leaves.
  gondolaPosUp = true;
  co_await plat::waitSeconds(closeTime);
  gondolaPosUp = false;
  play(gondloaAni, "GondolaMoveGo");
  play(gondolaWhile, "GondolaKoloGo");
  playCableSound();
}

plat::Routine MoutionGameRuner::gondolaUp(float gondolaStartGoingUp, float closeTime) {
  play(gondloaAni, "GondolaStartDown");
  if (gondolaOFMap) gondolaOFMap->setGondolaStartDown(true);
  gondolaPosUp = false;
  co_await plat::waitSeconds(gondolaStartGoingUp);

  // The cabin and the camera are looked up after the wait, since a pointer taken before it could
  // be out of date by now.
  if (Gondola* cabin = cabinTrigger()) cabin->HideAllTaregtsOnGondola(false);
  if (MissionView* camera = playerCamera()) {
    camera->setMainTargetDead(false);
    camera->ShowMainTargetIconeOnScope();
  }
  play(gondloaAni, "GondolaMoveCome");
  play(gondolaWhile, "GondolaKoloCome");
  playCableSound();
  co_await plat::waitSeconds(closeTime);

  // Must be set before OpenDors starts, because that routine returns at once while the flag is
  // false.
  gondolaPosUp = true;
  startRoutine(OpenDors());
  if (Gondola* cabin = cabinTrigger()) cabin->RemoveTargetsGoOf();
  if (gondolaOFMap) gondolaOFMap->setGondolaStartDown(false);
}

plat::Routine MoutionGameRuner::TowerLightOnOFf(float t) {
  for (;;) {
    co_await plat::waitSeconds(t);
    // By default the status starts true, so the first change, after 5 s, turns the light off.
    if (towerLight) towerLight->setActive(!towerLightStatus);
    towerLightStatus = !towerLightStatus;
  }
}
