/*
 * Collects the people of a map into two lists and answers questions about them. registerPeopleOf
 * fills both lists, and the look-ups then walk them and skip empty references. Hide points live in
 * lists that the caller passes in.
 */
#include "game/mission/people_on_map.h"

#include "game/targets/target2.h"

using plat::Vec3;
using Role = targetStat::targetPosition;

// Bodyguards over the limit are destroyed before they enter a list, so they use up no ID. Entries
// are appended, and since an ID is a position in allTargetsOnMap, removing or reordering entries
// would break it.
void PeopleOnMap::registerPeopleOf(plat::World& world, int bodyguardsKept,
                                   const std::function<void(Target2&)>& registered) {
  int keptGuards = 0;
  for (plat::GameObject* o : world.findAllWithTag("Target")) {
    auto* t = o->getComponent<Target2>();
    if (!t) continue;
    if (t->targStatusInGame == Role::bodyguard) {
      if (keptGuards >= bodyguardsKept) {
        plat::destroy(*o);
        continue;
      }
      ++keptGuards;
      allBodyGuards.emplace_back(t);
    }
    allTargetsOnMap.emplace_back(t->targetName, t->targStatusInGame, plat::Ref<Target2>(t));
    t->ID = int(allTargetsOnMap.size()) - 1;
    registered(*t);
  }
}

// minDistence is the farthest distance accepted, itself included. On equal distances the guard
// later in the list wins.
Target2* PeopleOnMap::closestBodyguard(Vec3 position, float minDistence) const {
  Target2* best = nullptr;
  float bestDistance = minDistence;
  for (auto& g : allBodyGuards) {
    if (!g || g->isDead || g->ProtocolPenic()) continue;
    float d = Vec3::distance(position, g->transform().position());
    if (d <= bestDistance) {
      bestDistance = d;
      best = g.get();
    }
  }
  return best;
}

// Compares object addresses; a null guard gives nullptr.
plat::GameObject* PeopleOnMap::keptGuard(plat::GameObject* guard) const {
  for (auto& g : allBodyGuards)
    if (g && guard && &g->object() == guard) return guard;
  return nullptr;
}

// Guards in panic count here, unlike in closestBodyguard.
bool PeopleOnMap::anyBodyGuardAlive() const {
  for (auto& g : allBodyGuards)
    if (g && !g->isDead) return true;
  return false;
}

// Reads the list entry's own isDead, not the one of the Target2 object.
bool PeopleOnMap::anyTargetAlive() const {
  for (auto& e : allTargetsOnMap)
    if (e.targPositionInGame == Role::target && !e.isDead && e.present()) return true;
  return false;
}

// The angles are taken at this moment, so an object that turns later needs updateHidePoint.
void PeopleOnMap::addHidePoint(std::vector<Stops>& points, plat::GameObject& point) {
  Stops s;
  s.targetPoint = point;
  s.rotatPosition = point.transform().eulerAngles();
  points.push_back(s);
}

// Stops at the first match, so a second entry for the same object would keep its old angles.
bool PeopleOnMap::updateHidePoint(std::vector<Stops>& points, plat::GameObject& point) {
  for (auto& s : points)
    if (s.targetPoint.get() == &point) {
      s.rotatPosition = point.transform().eulerAngles();
      return true;
    }
  return false;
}
