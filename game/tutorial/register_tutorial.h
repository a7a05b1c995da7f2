#pragma once
// Registers the tutorial's component types for content files.

namespace plat {
class ComponentRegistry;
}

void registerTutorialComponents(plat::ComponentRegistry& registry);
