#pragma once
// The gold shop's component and record types, for content files.

#include "platform/scene/registry.h"

void registerShopComponents(plat::ComponentRegistry& registry);
