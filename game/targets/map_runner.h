#pragma once
// What the map's objects, its machinery and the rifle ask of the mission runner. The runner
// (GameRunner) implements it; the current one is the one found in the current world.

#include "game/targets/map_person.h"
#include "platform/core/event.h"
#include "platform/render/texture.h"

struct MapRunner {
  virtual ~MapRunner() = default;

  // The nearest living bodyguard not in panic within `minDistence`; nullptr when none.
  virtual MapPerson* findClosestBodyguard(plat::Vec3 position, float minDistence) const = 0;
  // Re-checks the main objectives after person `ID` died or a map object scored.
  virtual void AchivedAllPoints(int ID) = 0;
  // Person `ID` was taken off the map by the cable car.
  virtual void TargetDiedMissionFaild(int ID) = 0;
  // False when the settings turn sounds off.
  virtual bool CanPlaySound() const = 0;

  // Map objects and the rifle add handlers that unload their audio; invoked on quit.
  plat::Event<> RemoveAllAudioSistemDel;
  // The scope's blur picture for this map's time of day (set by the map's lighting).
  const plat::Texture* ScopeBlure = nullptr;

  // The runner of the current world (GameRunner.curent); nullptr outside a mission.
  static MapRunner* curent();
};
