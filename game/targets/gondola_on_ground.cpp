/*
 * Empties the cabin when a Body collider enters, using the linked Gondola or, without one, the
 * current machinery's cabin trigger; gondolaStartDownP blocks this.
 */
#include "game/targets/gondola_on_ground.h"

#include "game/targets/gondola.h"
#include "game/targets/ports/cable_car.h"
#include "platform/physics/collider.h"

void GondolaOnGround::visitFields(plat::FieldVisitor& v) {
  v("gondola", gondola)("gondolaStartDownP", gondolaStartDownP);
}

void GondolaOnGround::onTriggerEnter(plat::Collider& other) {
  if (!other.object().compareTag("Body") || gondolaStartDownP) return;
  Gondola* cabin = gondola.get();
  if (!cabin)
    if (CableCar* m = CableCar::self()) cabin = m->cabinTrigger();
  if (cabin) cabin->RemoveAllTaregtsOnGondola();
}
