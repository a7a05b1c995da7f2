#pragma once
// What the mission board calls on the hub: starting the offer, saving, the bought bonus, the
// input lock and the gold shop. The hub sets itself current while its scene is loaded (with
// itself as the lifetime), so the slot reads empty once the hub is gone.

#include <string>

#include "game/mission/mision_info_sc.h"
#include "game/ui/current_hook.h"

class BoardHub {
 public:
  virtual ~BoardHub() = default;
  // Carries the offer, the selected rifle and the settings into the map and loads it; false when
  // no rifle is selected or the selected rifle has no scope.
  virtual bool PlayMission(const MisionInfoSc* info, const std::string& missionName) = 0;
  virtual void SaveGuideInfo(bool save) = 0;
  virtual void SaveMainDat() = 0;
  virtual bool bonusBuyed() const = 0;
  // Touches may select stations and board pictures.
  virtual bool canSelectObject() const = 0;
  // The hub camera opens the gold shop at its bonus section.
  virtual void OpenSefOnBonus() = 0;
  // The hub's debug flag: the mouse replaces touch on the board as on the hub camera.
  virtual bool debugInput() const { return false; }

  static BoardHub* current() { return widgets::CurrentHook<BoardHub>::get(); }
  static void setCurrent(BoardHub* hub, const plat::Tracked* lifetime) {
    widgets::CurrentHook<BoardHub>::set(hub, lifetime);
  }
};
