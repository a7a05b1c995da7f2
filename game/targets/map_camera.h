#pragma once
// What the map's objects and machinery ask of the player camera (ControlCamera), which implements
// it. Objects look it up by type on first use.

#include <string>

struct MapCamera {
  virtual ~MapCamera() = default;

  // The mission score `achivedPoints` grows by `points` (may be negative).
  virtual void addAchivedPoints(int points) = 0;
  // Refreshes the score text; a non-empty text adds the popup text + points + " points".
  virtual void printScore(int points, const std::string& text) = 0;
  // `mainTargetDead`: set while the named target is away (the cable car's arrival mission).
  virtual void setMainTargetDead(bool dead) = 0;
  virtual void ShowMainTargetIconeOnScope() = 0;
};
