#pragma once
// What the start scene's controller and its loading screen call on the hub's controller. The hub
// sets itself current while its scene is loaded (with itself as the lifetime), so the slot reads
// empty once the hub is unloaded.

#include "game/ui/current_hook.h"
#include "platform/scene/game_object.h"

class HubLinks {
 public:
  virtual ~HubLinks() = default;
  // The panel fitted to the safe area that every hub window is made under.
  virtual plat::GameObject* safeCanvas() = 0;
  // Camera rotation and station selection off (a window opened over the hub) or on again.
  virtual void setInputLocked(bool locked) = 0;
  // The loading screen has ended: unlock input and play the queued awards.
  virtual void StartAllAinmations() = 0;
  // Every local reminder cancelled and scheduled anew from the hub's state and the station
  // records: at every hub start, after a workshop or slot machine build is cancelled or skipped,
  // and when the slot machine build is bought.
  virtual void RescheduleNotifications() {}

  static HubLinks* current() { return widgets::CurrentHook<HubLinks>::get(); }
  static void setCurrent(HubLinks* hub, const plat::Tracked* lifetime) {
    widgets::CurrentHook<HubLinks>::set(hub, lifetime);
  }
};
