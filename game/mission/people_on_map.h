#pragma once
// The people a mission run registers: every person of the map with its role and name, the
// bodyguards it keeps, and the map's hide points; and the look-ups the runner answers from them.

#include <functional>
#include <vector>

#include "game/targets/ports/stops.h"
#include "game/targets/ports/target_status.h"
#include "platform/core/math.h"
#include "platform/scene/world.h"

class Target2;

class PeopleOnMap {
 public:
  std::vector<plat::Ref<Target2>> allBodyGuards;
  std::vector<targetStatus> allTargetsOnMap;

 protected:
  // Registers every person tagged "Target" in the world, in the world's order: each gets its `ID`
  // (its place in allTargetsOnMap) and is then handed to `registered`. Bodyguards beyond the
  // first `bodyguardsKept` are destroyed instead.
  void registerPeopleOf(plat::World& world, int bodyguardsKept,
                        const std::function<void(Target2&)>& registered);

  // The nearest living bodyguard not in panic within minDistence; nullptr when none.
  Target2* closestBodyguard(plat::Vec3 position, float minDistence) const;
  // guard when it is one of the kept bodyguards' objects.
  plat::GameObject* keptGuard(plat::GameObject* guard) const;
  bool anyBodyGuardAlive() const;
  // A living named target still on the map.
  bool anyTargetAlive() const;

  // A hide point made at run time faces the way its object does.
  static void addHidePoint(std::vector<Stops>& points, plat::GameObject& point);
  // Turns the registered hide point of that object the way it now faces; false when none is.
  static bool updateHidePoint(std::vector<Stops>& points, plat::GameObject& point);
};
