#pragma once
// Where the slot machine's "bAddsVideo" starts a rewarded video: the advert service that pays its
// reward sets itself current while it lives. Without one the button only takes the offer away.

#include "game/ui/current_hook.h"

class SlotVideoAd {
 public:
  virtual ~SlotVideoAd() = default;
  // Shows a rewarded video; the service pays the reward when the video finishes.
  virtual void PlayAd() = 0;

  static SlotVideoAd* current() { return widgets::CurrentHook<SlotVideoAd>::get(); }
  static void setCurrent(SlotVideoAd* ads, const plat::Tracked* lifetime) {
    widgets::CurrentHook<SlotVideoAd>::set(ads, lifetime);
  }
};
