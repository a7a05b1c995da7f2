/*
 * Adds the four collider types and the rigid body type to the registry the caller passes, one call
 * per type.
 */
#include "platform/physics/register_physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/registry.h"

namespace plat {

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<MeshCollider>();
  registry.add<Rigidbody>();
}

}  // namespace plat
