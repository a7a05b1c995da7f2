#pragma once
// What the hub, the slot machine and the start scene ask of the game's advert component: a
// rewarded video (which pays its reward itself), whether one is ready, and an interstitial video
// after a mission. The component sets itself current while it lives; without one there are no
// adverts.

#include "game/ui/current_hook.h"

class AdvertHook {
 public:
  virtual ~AdvertHook() = default;
  // Shows a rewarded video when one is ready; false when none is.
  virtual bool PlayAd() = 0;
  virtual bool AdIsReady() = 0;
  virtual void PlayNormalAd() = 0;

  static AdvertHook* current() { return widgets::CurrentHook<AdvertHook>::get(); }
  static void setCurrent(AdvertHook* ads, const plat::Tracked* lifetime) {
    widgets::CurrentHook<AdvertHook>::set(ads, lifetime);
  }
};
