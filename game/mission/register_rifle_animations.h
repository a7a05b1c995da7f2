#pragma once
// Content names of the rifle's animation components and the tracer bullet.

#include "platform/scene/registry.h"

void registerRifleAnimationComponents(plat::ComponentRegistry& registry);
