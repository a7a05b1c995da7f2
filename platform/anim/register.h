#pragma once
// Content names of the animation module's components.

#include "platform/scene/registry.h"

namespace plat {

// Animator, AimRig.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace plat
