/*
 * Makes the animation components known to the registry it is given.
 */
#include "platform/anim/register.h"

#include "platform/anim/animator.h"

namespace plat {

void registerAnimComponents(ComponentRegistry& registry) {
  registry.add<Animator>();
  registry.add<AimRig>();
}

}  // namespace plat
