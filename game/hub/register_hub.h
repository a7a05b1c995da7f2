#pragma once
// The hub's component types for content files.

#include "platform/scene/registry.h"

void registerHubComponents(plat::ComponentRegistry& registry);
