#pragma once
// What the people, the map's objects, its machinery and the rifle ask of the mission runner. The
// runner (GameRunner) implements it; the people and the map's objects know the runner only
// through this.

#include <vector>

#include "game/profile/spesel_list.h"
#include "game/targets/ports/map_person.h"
#include "game/targets/ports/stops.h"
#include "platform/core/event.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

class Target2;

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

  // --- what the people tell the runner and ask of it. A runner that keeps no list of people
  // (the map objects' own checks) has nobody to report on: nothing happens, nobody is alive.
  // Person `ID` was hit in part hitInParts (0 head, 1 body, 2 arms, 3 legs).
  virtual void targetHit(int /*ID*/, int /*hitInParts*/, bool /*checkMission*/) {}
  // The caller has called every bodyguard.
  virtual void CallAllBodyguards(Target2& /*callPerson*/) {}
  // The end count-down of t seconds, lost when gameover.
  virtual void GameOver(int /*t*/, bool /*gameover*/) {}
  // A frightened person reached a guard: the guard stops and looks into the dead person.
  virtual void stopGuard(plat::GameObject* /*guard*/, plat::GameObject* /*deadPerson*/,
                         plat::GameObject* /*callPerson*/) {}
  virtual bool findAliveBodyGuard() const { return false; }
  virtual bool findAliveTarget() const { return false; }
  // A person's alert picture changed: the status panel is refreshed.
  virtual void setTargetInfo() {}

  // The map's hide points, and the ones already taken by a fleeing person.
  std::vector<Stops> pointsToHide;
  speselList wisitedHidenPoints{0};
  // A person died: the part hit (0 head, 1 body, 2 arms, 3 legs).
  plat::Event<Target2&, int> onPersonDied;

  // Map objects and the rifle add handlers that unload their audio; invoked on quit.
  plat::Event<> RemoveAllAudioSistemDel;
  // The scope's blur picture for this map's time of day (set by the map's lighting).
  const plat::Texture* ScopeBlure = nullptr;

  // The runner found in the current world; nullptr outside a mission.
  static MapRunner* curent();
  // The runner of the running mission as people reach it (GameRunner.curent): the last one
  // started, until it is destroyed.
  static MapRunner* running() { return dynamic_cast<MapRunner*>(running_.get()); }

 protected:
  // Set by the runner's start, cleared by its destruction.
  inline static plat::Ref<plat::Component> running_;
};
