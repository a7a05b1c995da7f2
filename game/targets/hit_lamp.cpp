/*
 * Breaks a lamp on its first hit: the material changes, the light goes out, a nearby guard is sent
 * over, and the object is released to physics and removed after kRemoveSeconds.
 */
#include "game/targets/hit_lamp.h"

#include "game/targets/ports/map_runner.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

void hitLamp::destroyLamp() {
  if (broken_) return;
  broken_ = true;
  if (destroyedMat)
    if (auto* r = getComponent<plat::Renderer>())
      r->setSharedMaterial(const_cast<plat::Material*>(destroyedMat));
  // Without a Light the lamp object is deactivated instead, unless it is this very object, which
  // must stay active to fall.
  if (lamp) {
    // The light goes out; the lamp's object itself stays (it falls and is removed below).
    if (auto* light = lamp->getComponent<plat::Light>())
      light->setEnabled(false);
    else if (lamp.get() != &object())
      lamp->setActive(false);
  }
  const plat::Vec3 at = transform().position();
  if (MapRunner* runner = MapRunner::curent())
    if (MapPerson* guard = runner->findClosestBodyguard(at, kLookRadius))
      guard->SetTargetSuspisiousAndGoToPoint(at);
  if (auto* rb = getComponent<plat::Rigidbody>()) rb->setKinematic(false);
  object().world()->destroy(object(), kRemoveSeconds);
}
