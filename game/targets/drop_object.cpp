/*
 * Runs the fall in two steps: onDropObjectHit hands the object to physics and arms the trigger,
 * then the first head, wall or iron collider to enter leads to endFall. A head without a MapPerson
 * above it ends the fall too.
 */
#include "game/targets/drop_object.h"

#include "game/targets/accident_kill.h"
#include "game/targets/linked.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

void DropObject::onDropObjectHit() {
  if (auto* rb = getComponent<plat::Rigidbody>()) rb->setKinematic(false);
  if (destroyedMat)
    if (auto* r = getComponent<plat::Renderer>())
      r->setSharedMaterial(const_cast<plat::Material*>(destroyedMat));
  dropped_ = true;
}

void DropObject::onTriggerEnter(plat::Collider& other) {
  if (!dropped_ || ended_) return;
  auto* camera = linked::findOnce<MissionView>(controlCamera);
  plat::GameObject& hit = other.object();
  if (hit.compareTag("Head")) {
    if (MapPerson* person = hit.getComponentInParent<MapPerson>()) accidentKill(*person, camera, pontsToAdd);
    endFall();
  } else if (hit.compareTag("Wall") || hit.compareTag("Iron")) {
    endFall();
  }
}

void DropObject::endFall() {
  // The object lives on for kRemoveSeconds, so this flag keeps later contacts from killing again.
  ended_ = true;
  plat::World& world = *object().world();
  if (auto* box = getComponent<plat::BoxCollider>()) world.destroy(*box);
  world.destroy(object(), kRemoveSeconds);
}
