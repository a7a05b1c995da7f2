#pragma once
// Adds the navigation component types to a registry under their content names.

namespace plat {
class ComponentRegistry;
void registerNavComponents(ComponentRegistry& registry);
}  // namespace plat
