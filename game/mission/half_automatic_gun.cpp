/*
 * Replaces the fire and reload steps of the base rifle animation. A shot plays its sound and,
 * after a fixed wait, lets the rifle act again; it touches neither the animator nor curentState. A
 * reload chooses between two animations by the bullets left, and both go through the base's state
 * change.
 */
#include "game/mission/half_automatic_gun.h"

void HalfAutomaticGun::visitFields(plat::FieldVisitor& v) {
  MainAnimationsScript::visitFields(v);
  v("reloadFullMag", reloadFullMag)("reloadFullMagSound", reloadFullMagSound)("startsReloadFullMag",
                                                                              startsReloadFullMag);
}

plat::Routine HalfAutomaticGun::setFireAnimationState() {
  playSoundAfter(fireSound, FireSoundStart);
  co_await plat::waitSeconds(kAfterShotSeconds);
  CanPlayAnimatonNext();
}

// With bullets still in the magazine the quick reload plays (it is named the other way round).
void HalfAutomaticGun::ReloadAnimation() {
  // rifle() reads gunScript, which the set-up fills, so this has to come before the bullet check.
  setUpOnce();
  canPlayAnimation = false;
  AnimatedRifle* r = rifle();
  if (r && r->getBulletsInGun() > 0 && !reloadFullMag.name.empty()) {
    ChangeCurentStateAnimation(reloadFullMag, true);
    playSoundAfter(reloadFullMagSound, startsReloadFullMag);
    return;
  }
  MainAnimationsScript::ReloadAnimation();
}

void HalfAutomaticGun::RemoveSound() {
  MainAnimationsScript::RemoveSound();
  unload(reloadFullMagSound);
}
