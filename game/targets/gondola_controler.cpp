/*
 * Chooses what happens to a person whose head enters the trigger: with the cabin up and the person
 * alive, the doors open and the hold is short; otherwise the hold is long. While dorsOpenClose is
 * set nothing happens.
 */
#include "game/targets/gondola_controler.h"

#include "game/targets/ports/cable_car.h"
#include "game/targets/ports/map_person.h"
#include "platform/physics/collider.h"

void gondolaControler::visitFields(plat::FieldVisitor& v) {
  v("gameRunnerObjects", gameRunnerObjects)("dorsOpenClose", dorsOpenClose);
}

void gondolaControler::onTriggerEnter(plat::Collider& other) {
  if (!other.object().compareTag("Head") || dorsOpenClose) return;
  CableCar* m = gameRunnerObjects ? gameRunnerObjects.get() : CableCar::self();
  MapPerson* person = mapPeople::onRoot(other.object());
  if (!m || !person) return;
  if (m->gondolaPosUp && !person->getIsDead()) {
    m->startRoutine(m->OpenDors());
    mapPeople::start(*person, person->stopTargetForS(kBoardingHoldSeconds));
  } else {
    mapPeople::start(*person, person->stopTargetForS(kWaitForCabinSeconds));
  }
}
