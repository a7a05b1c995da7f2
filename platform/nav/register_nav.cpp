/*
 * Registers the agent and mesh surface component types with the registry the caller passes in.
 */
#include "platform/nav/register_nav.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/scene/registry.h"

namespace plat {

void registerNavComponents(ComponentRegistry& registry) {
  registry.add<NavAgent>();
  registry.add<NavMeshSurface>();
}

}  // namespace plat
