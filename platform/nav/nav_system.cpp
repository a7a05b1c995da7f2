/*
 * Keeps a world's navigation agents in a list, steps the active ones after the routines, and looks
 * up points on the current world's mesh. The list holds plain pointers, so an agent has to be
 * removed before it is destroyed.
 */
#include "platform/nav/nav_system.h"

#include <algorithm>

namespace plat {

NavSystem& NavSystem::of(World& world) {
  if (auto* s = world.system<NavSystem>()) return *s;
  return world.addSystem<NavSystem>();
}

NavSystem* NavSystem::current() {
  World* w = World::currentOrNull();
  return w ? w->system<NavSystem>() : nullptr;
}

void NavSystem::add(NavAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavSystem::remove(NavAgent& agent) { std::erase(agents_, &agent); }

void NavSystem::afterRoutines(float dt) {
  // A copy: an agent's step never adds or removes agents, but stay safe if it ever does.
  std::vector<Ref<NavAgent>> pass(agents_.begin(), agents_.end());
  for (auto& a : pass)
    if (NavAgent* agent = a.get(); agent && agent->isActiveAndEnabled()) agent->step(dt);
}

namespace NavMesh {
std::optional<Vec3> samplePosition(Vec3 near, float maxDistance) {
  NavSystem* s = NavSystem::current();
  // The negated comparison turns away a NaN distance as well as a negative one.
  if (!s || !s->mesh() || !(maxDistance >= 0)) return std::nullopt;
  auto p = s->mesh()->nearest(near, {maxDistance, maxDistance, maxDistance});
  // A point 3 away on two axes is about 4.24 away in all, so it fails a maxDistance of 3.
  if (!p || Vec3::distance(p->position, near) > maxDistance) return std::nullopt;
  return p->position;
}
}  // namespace NavMesh

}  // namespace plat
