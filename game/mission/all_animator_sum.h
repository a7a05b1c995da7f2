#pragma once
// How the rifle (gunScript) and the view controller drive the rifle's animation component: the
// opening, firing and reloading animations, and whether the rifle may act again.

#include "game/mission/animations_name_and_speed.h"

struct AllAnimatorSum {
  virtual ~AllAnimatorSum() = default;
  virtual void StartAnimationAnimation() = 0;
  virtual void FireAnimation() = 0;
  // Called before the rifle changes its bullet counts.
  virtual void ReloadAnimation() = 0;
  virtual bool getCanPlayAnimation() = 0;
  virtual float getAnimationTime(const animationsNameAndSpeed& animation) = 0;
  virtual float GetReloadTime() = 0;
  virtual float GetStartAnimTime() = 0;
  virtual void RemoveSound() = 0;
};
