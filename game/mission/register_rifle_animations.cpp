/*
 * Adds the component types behind the rifle's animations and its bullets to the caller's registry,
 * one add for each type.
 */
#include "game/mission/register_rifle_animations.h"

#include "game/mission/bullet_bolt_rifle.h"
#include "game/mission/bullet_ejected.h"
#include "game/mission/half_automatic_gun.h"

void registerRifleAnimationComponents(plat::ComponentRegistry& registry) {
  registry.add<MainAnimationsScript>();
  registry.add<BoltRiflesAnimatioNSc>();
  registry.add<BulletBoltRifle>();
  registry.add<HalfAutomaticGun>();
  registry.add<BulletEjected>();
}
