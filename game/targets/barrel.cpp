/*
 * Blows up a barrel in two stages: setBarrelDastroyed swaps the model and spawns the effects, then
 * blast overlaps a sphere to kill people, push their bodies and call setBarrelDastroyed on
 * neighbouring barrels. A chain of barrels is therefore plain recursion inside the first call.
 */
#include "game/targets/barrel.h"

#include "game/targets/accident_kill.h"
#include "game/targets/linked.h"
#include "game/targets/ports/map_runner.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"

namespace {

// The linked runner wins; the current one, possibly null, is the fallback.
MapRunner* runnerOf(plat::Ref<plat::Component>& runner) {
  if (MapRunner* r = linked::as<MapRunner>(runner)) return r;
  return MapRunner::curent();
}

}  // namespace

void Barrel::RrmoveexlosionSound() {
  if (explosionSound) explosionSound->unloadAudioData();
}

void Barrel::setBarrelDastroyed(bool playSound) {
  MapRunner* gameRunner = runnerOf(runner);
  // Every call adds the release again, as the runner's list has always been fed.
  if (gameRunner) {
    plat::Ref<Barrel> self(this);
    // The callback holds a Ref and resolves it when called, so a barrel that is gone by then is
    // skipped.
    gameRunner->RemoveAllAudioSistemDel.add([self] {
      if (Barrel* b = self.get()) b->RrmoveexlosionSound();
    });
  }
  if (destroyed) return;
  // Must be set before blast runs, or two barrels in range of each other would recurse without
  // end.
  destroyed = true;
  linked::findOnce<MissionView>(controlCamera);

  if (gameRunner && gameRunner->CanPlaySound() && playSound && explosionSound)
    if (auto* source = getComponent<plat::AudioSource>()) {
      source->setClip(const_cast<plat::AudioClip*>(explosionSound));
      source->play();
    }

  if (barrelDestroyed) return;
  barrelDestroyed = true;
  plat::World& world = *object().world();
  if (transform().childCount() > 0) world.destroy(transform().child(0).object());
  if (destroyeadBarrel) world.instantiate(*destroyeadBarrel, &transform());
  if (fireParticle) world.destroy(world.instantiate(*fireParticle, &transform()), kFireSeconds);
  if (explosionParticle)
    world.destroy(world.instantiate(*explosionParticle, &transform()), kExplosionSeconds);
  blast();
}

void Barrel::blast() {
  const plat::Vec3 center = transform().position();
  auto* camera = linked::as<MissionView>(controlCamera);
  for (plat::Collider* c : plat::Physics::overlapSphere(center, explosionRadius)) {
    if (!c->alive()) continue;  // taken out by an earlier barrel of the chain
    plat::GameObject& hit = c->object();
    if (hit.compareTag("Body")) {
      MapPerson* person = mapPeople::onTaggedParent(hit);
      if (!person) continue;
      // accidentKill refuses the dead, so a person with several Body colliders, or caught by two
      // barrels, pays once. The push below is applied each time all the same.
      accidentKill(*person, camera, pontsToAdd);
      if (plat::GameObject* body = mapPeople::objectOf(*person))
        for (plat::Rigidbody* rb : body->getComponentsInChildren<plat::Rigidbody>(true))
          if (!rb->object().compareTag("Target"))
            rb->addExplosionForce(kBlastForce, center, explosionRadius, kBlastUpwards);
    } else if (hit.compareTag("Barrel") && &hit != &object() && !hit.transform().isChildOf(transform())) {
      // The Barrel is looked up on the collider's parent, and on the collider's own object only
      // when it has no parent.
      plat::GameObject* owner = hit.parentObject() ? hit.parentObject() : &hit;
      if (Barrel* other = owner->getComponent<Barrel>()) other->setBarrelDastroyed(false);
    }
  }
}
