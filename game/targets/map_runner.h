#pragma once
// What the map's objects, its machinery and the rifle ask of the mission runner. The runner
// (GameRunner) implements it; the current one is the one found in the current world.

#include <string>

#include "game/targets/map_person.h"
#include "platform/core/event.h"
#include "platform/render/texture.h"

struct MapRunner {
  virtual ~MapRunner() = default;

  // The nearest living bodyguard not in panic within `minDistence`; nullptr when none.
  virtual MapPerson* findClosestBodyguard(plat::Vec3 position, float minDistence) = 0;
  // Re-checks the main objectives after person `ID` died or a map object scored.
  virtual void AchivedAllPoints(int ID) = 0;
  // Person `ID` was taken off the map by the cable car.
  virtual void TargetDiedMissionFaild(int ID) = 0;
  // False when the settings turn sounds off.
  virtual bool CanPlaySound() = 0;
  // Handlers that unload audio data when the run is quit.
  virtual plat::Event<>& RemoveAllAudioSistemDel() = 0;
  // The scope's blur picture for this map's time of day.
  virtual void setScopeBlure(const plat::Texture* picture) = 0;

  // The runner of the current world (GameRunner.curent); nullptr outside a mission.
  static MapRunner* curent();
};
