#pragma once
// Registers the shared widget component types for content files.

namespace plat {
class ComponentRegistry;
}

void registerGameUiComponents(plat::ComponentRegistry& registry);
