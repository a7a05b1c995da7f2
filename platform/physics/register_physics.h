#pragma once
// Adds the physics component types to a registry under their content names.

namespace plat {
class ComponentRegistry;
void registerPhysicsComponents(ComponentRegistry& registry);
}  // namespace plat
