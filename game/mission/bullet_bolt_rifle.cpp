/*
 * Builds a reload whose length grows with the number of missing bullets. One coroutine opens the
 * breech, repeats the push and closes it, while the rifle stays blocked; without an animator the
 * base reload runs instead.
 */
#include "game/mission/bullet_bolt_rifle.h"

void BulletBoltRifle::visitFields(plat::FieldVisitor& v) {
  BoltRiflesAnimatioNSc::visitFields(v);
  v("openBullet", openBullet)("openSound", openSound)("startOpenSound", startOpenSound)(
      "CloseBullet", CloseBullet)("closeSound", closeSound)("startCloseSound", startCloseSound)(
      "bulletsToLoad", bulletsToLoad);
}

void BulletBoltRifle::ReloadAnimation() {
  setUpOnce();
  if (!animator) {
    MainAnimationsScript::ReloadAnimation();
    return;
  }
  startRoutine(reloadBullet());
}

plat::Routine BulletBoltRifle::reloadBullet() {
  canPlayAnimation = false;
  int loaded = 0;
  const int c = 1;
  ChangeCurentStateAnimation(openBullet, false);
  playSoundAfter(openSound, startOpenSound);
  // The opening time is not waited out here but added to the closing time, so three bullets take
  // open + 3 * (push - 0.25) + close.
  float t = getAnimationTime(openBullet);
  AnimatedRifle* r = rifle();
  // With a maximum of 5 and 2 still in the gun, the loop pushes 3; a full gun skips it.
  bulletsToLoad = r ? r->getMaxBulletsInGun() - r->getBulletsInGun() : 0;
  if (animator) animator->setInteger("Reload", c);
  const float push = getAnimationTime(Reload);

  while (loaded < bulletsToLoad) {
    co_await plat::waitSeconds(push - kPushLead);
    ++loaded;
    playSoundAfter(reloadSound, reloadSoundStart);
  }

  if (animator) animator->setInteger("Reload", c + 1);
  t += getAnimationTime(CloseBullet);
  playSoundAfter(closeSound, startCloseSound);
  co_await plat::waitSeconds(t);

  if (animator) animator->setInteger("Reload", c + 2);
  canPlayAnimation = true;
  curentState.clear();
  if (AnimatedRifle* after = rifle()) after->ShowGui();
}

float BulletBoltRifle::GetReloadTime() {
  setUpOnce();
  return getAnimationTime(openBullet) + getAnimationTime(Reload) * float(bulletsToLoad) +
         getAnimationTime(CloseBullet);
}

void BulletBoltRifle::RemoveSound() {
  BoltRiflesAnimatioNSc::RemoveSound();
  unload(openSound);
  unload(closeSound);
}
