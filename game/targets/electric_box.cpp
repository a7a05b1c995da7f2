/*
 * Handles the first shot at the box: it changes materials, sparks, calls a guard over, plays the
 * animation, shocks people nearby through accidentKill and may put the lights out. The box
 * position is read once and serves the spark, the guard's goal and the shock sphere.
 */
#include "game/targets/electric_box.h"

#include "game/targets/accident_kill.h"
#include "game/targets/linked.h"
#include "game/targets/ports/map_runner.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

namespace {

// Materials are shared, mutable assets; renderers take them as such.
void giveMaterial(plat::GameObject& o, const plat::Material* m) {
  if (auto* r = o.getComponent<plat::Renderer>()) r->setSharedMaterial(const_cast<plat::Material*>(m));
}

}  // namespace

void ElectricBox::setElectricBoxDestroyed() {
  auto* camera = linked::findOnce<MissionView>(controlCamera);
  if (destroyed) return;
  plat::World& world = *object().world();
  plat::GameObject* parent = object().parentObject();
  const plat::Vec3 box = transform().position();

  if (destroyedMat) {
    giveMaterial(object(), destroyedMat);
    // The parent's second child takes the same material; the count check keeps index 1 valid.
    if (parent && parent->transform().childCount() > 1)
      giveMaterial(parent->transform().child(1).object(), destroyedMat);
  }
  if (particle) {
    plat::GameObject& spark = world.instantiate(*particle, &transform());
    spark.transform().setPosition(box + plat::Vec3{0, kSparkHeight, 0});
    world.destroy(spark, kSparkSeconds);
  }
  if (MapRunner* runner = MapRunner::curent())
    if (MapPerson* guard = runner->findClosestBodyguard(box, kLookRadius))
      guard->SetTargetSuspisiousAndGoToPoint(box);

  destroyed = true;
  if (!animator && parent) animator = parent->getComponent<plat::Animator>();
  if (animator) animator->play("ElectricBox");

  for (plat::Collider* c :
       plat::Physics::overlapSphere(box + plat::Vec3{0, kShockCentreHeight, 0}, explosionRadius)) {
    if (!c->alive() || !c->object().compareTag("Body")) continue;
    // The sphere also reaches people on other levels, so height is measured from the box: with the
    // box at y = 3, only bodies from 3.5 to 5.5 are shocked.
    const float height = c->transform().position().y - box.y;
    if (height < kShockLowest || height > kShockHighest) continue;
    if (MapPerson* person = mapPeople::onRoot(c->object())) accidentKill(*person, camera, pontsToAdd);
  }

  // One draw decides for the whole list, so the lights go out together or not at all.
  if (plat::Random::range(0, 9) >= 7)
    for (auto& light : lights)
      if (light) light->setActive(false);
}
