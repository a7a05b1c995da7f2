#pragma once
// Registers the mission board's component types for content files.

namespace plat {
class ComponentRegistry;
}

void registerBoardComponents(plat::ComponentRegistry& registry);
