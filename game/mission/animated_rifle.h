#pragma once
// What the rifle's animation component asks of the rifle (gunScript), which implements it on the
// same object as the animation component.

#include "platform/audio/audio_clip.h"

struct AnimatedRifle {
  virtual ~AnimatedRifle() = default;
  // A shot or reload animation has ended (the view controller's onEndOfReload).
  virtual void ShowGui() = 0;
  // Plays a clip through the view controller (silent when sounds are off).
  virtual void playSound(plat::AudioClip* clip) = 0;
  // `bulletsInGun` and `maxBulletsInGun`.
  virtual int getBulletsInGun() const = 0;
  virtual int getMaxBulletsInGun() const = 0;
};
