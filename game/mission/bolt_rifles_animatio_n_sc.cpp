/*
 * Runs a shot as one coroutine that keeps the rifle blocked until its bolt has been worked.
 */
#include "game/mission/bolt_rifles_animatio_n_sc.h"

void BoltRiflesAnimatioNSc::visitFields(plat::FieldVisitor& v) {
  MainAnimationsScript::visitFields(v);
  v("loadGun", loadGun)("loadSound", loadSound)("ladSoundStart", ladSoundStart);
}

plat::Routine BoltRiflesAnimatioNSc::setFireAnimationState() {
  playSoundAfter(fireSound, fireSoundDelay());
  canPlayAnimation = false;
  co_await plat::waitSeconds(kBeforeLoadSeconds);
  ChangeCurentStateAnimation(loadGun, false);
  playSoundAfter(loadSound, ladSoundStart);
  // The rifle stays blocked for 1.3 seconds plus the load clip's length divided by its speed.
  co_await plat::waitSeconds(getAnimationTime(loadGun));
  canPlayAnimation = true;
  curentState.clear();
  CanPlayAnimatonNext();
}

void BoltRiflesAnimatioNSc::RemoveSound() {
  MainAnimationsScript::RemoveSound();
  unload(loadSound);
}
