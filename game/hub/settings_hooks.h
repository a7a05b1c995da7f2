#pragma once
// What the settings screen changes at once in the scene it is open over. The hub controller and the
// mission runner each set themselves current while their scene is loaded (with themselves as the
// lifetime), so a slot reads empty once its scene is gone; the screen acts on whichever exist.

#include "game/ui/current_hook.h"

// The hub's side: its background music.
class HubSettingsHook {
 public:
  virtual ~HubSettingsHook() = default;
  virtual void MuteBackgroundMusic(bool mute) = 0;

  static HubSettingsHook* current() { return widgets::CurrentHook<HubSettingsHook>::get(); }
  static void setCurrent(HubSettingsHook* hook, const plat::Tracked* lifetime) {
    widgets::CurrentHook<HubSettingsHook>::set(hook, lifetime);
  }
};

// The mission's side: its background music and its zoom slider.
class MissionSettingsHook {
 public:
  virtual ~MissionSettingsHook() = default;
  virtual void MuteBackgroundMusic(bool mute) = 0;
  virtual void SetVisibleZoomSlider(bool visible) = 0;

  static MissionSettingsHook* current() { return widgets::CurrentHook<MissionSettingsHook>::get(); }
  static void setCurrent(MissionSettingsHook* hook, const plat::Tracked* lifetime) {
    widgets::CurrentHook<MissionSettingsHook>::set(hook, lifetime);
  }
};
