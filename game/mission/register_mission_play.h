#pragma once
// Adds the mission-play component types (runner, rifle, view stand-in, people, volumes) to a
// registry under their content names, and names the people layer.

namespace plat {
class ComponentRegistry;
}

void registerMissionPlayComponents(plat::ComponentRegistry& registry);
