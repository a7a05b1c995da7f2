#pragma once
// Content names of the map's reacting objects, machinery and the rifle's animation components.

#include "platform/scene/registry.h"

void registerMapObjectComponents(plat::ComponentRegistry& registry);
