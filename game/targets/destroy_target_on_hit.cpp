/*
 * Looks for a MapPerson on the root above the entering collider and destroys that root; other
 * colliders are ignored.
 */
#include "game/targets/destroy_target_on_hit.h"

#include "game/targets/ports/map_person.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

void DestroyTargetOnHit::onTriggerEnter(plat::Collider& other) {
  plat::GameObject& root = other.transform().root().object();
  if (root.getComponent<MapPerson>()) object().world()->destroy(root);
}
