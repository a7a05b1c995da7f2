#pragma once
// One person registered in a mission run. The person is held by a checked reference: a person
// taken off the map (a removal volume, the gondola) reads as gone, and walks over the runner's
// lists skip it.

#include "game/targets/ports/target_stat.h"
#include "game/targets/ports/targets_names.h"
#include "platform/core/ref.h"

class Target2;

class targetStatus {
 public:
  plat::Ref<Target2> target;
  TargetsNames::name name = TargetsNames::name::none;
  bool isDead = false;
  targetStat::targetPosition targPositionInGame = targetStat::targetPosition::civilian;

  targetStatus() = default;
  targetStatus(TargetsNames::name n, targetStat::targetPosition role, plat::Ref<Target2> t)
      : target(std::move(t)), name(n), targPositionInGame(role) {}

  // The person is still on the map.
  bool present() const { return bool(target); }
};
