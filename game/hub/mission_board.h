#pragma once
// What the hub and its camera call on the mission board: the offers, placing their pictures, and
// opening and closing the board when the player taps the table or goes back. The board sets
// itself current while the hub scene is loaded (with itself as the lifetime).

#include <string>
#include <vector>

#include "game/mission/mision_info_sc.h"
#include "game/ui/current_hook.h"

class MissionBoard {
 public:
  virtual ~MissionBoard() = default;
  // The mission offers: generated on the first call, then the same list (the finished list is
  // not consulted; the hub marks the finished ones).
  virtual std::vector<MisionInfoSc>& onStart(const std::string& finishedList) = 0;
  // Puts pictures of the first open offers, in list order, on the free board positions.
  virtual void placeOffers(std::vector<MisionInfoSc>& allMissions) = 0;
  // The player tapped the table / left the board.
  virtual void OnStart() = 0;
  virtual void onCloseWindow() = 0;

  static MissionBoard* current() { return widgets::CurrentHook<MissionBoard>::get(); }
  static void setCurrent(MissionBoard* board, const plat::Tracked* lifetime) {
    widgets::CurrentHook<MissionBoard>::set(board, lifetime);
  }
};
