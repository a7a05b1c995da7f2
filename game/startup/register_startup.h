#pragma once

#include "platform/scene/registry.h"

// The start scene's component types.
void registerStartupComponents(plat::ComponentRegistry& registry);
