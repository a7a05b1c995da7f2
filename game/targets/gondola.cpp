/*
 * Keeps the list of people riding in the cabin. A head entering the trigger while the doors are
 * open adds its person, starts the closing and departure routines and parents the person to the
 * cabin; the list then drives removal, hiding and getting off. Doors and descent are run by the
 * CableCar, holding and walking by the person.
 */
#include "game/targets/gondola.h"

#include <algorithm>

#include "game/targets/ports/cable_car.h"
#include "game/targets/ports/map_runner.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

void Gondola::visitFields(plat::FieldVisitor& v) {
  v("gameRunnerObjects", gameRunnerObjects)("spovnPoint", spovnPoint)("targetsOnGondola", targetsOnGondola);
}

CableCar* Gondola::machinery() const {
  return gameRunnerObjects ? gameRunnerObjects.get() : CableCar::self();
}

// The machinery's gondola is preferred; otherwise the trigger's own parent is used, which may be
// null.
plat::Transform* Gondola::cabin() const {
  if (CableCar* m = machinery(); m && m->gondola) return &m->gondola->transform();
  return transform().parent();
}

bool Gondola::isRiding(const MapPerson& person) const {
  return std::any_of(
      targetsOnGondola.begin(), targetsOnGondola.end(),
      [&](const plat::Ref<plat::Component>& r) { return dynamic_cast<MapPerson*>(r.get()) == &person; });
}

void Gondola::onTriggerEnter(plat::Collider& other) {
  if (!other.object().compareTag("Head")) return;
  CableCar* m = machinery();
  if (!m || !m->gondolaDoorsOpen) return;
  MapPerson* person = mapPeople::onTaggedParent(other.object());
  // Someone already listed is turned away, so a second contact neither duplicates the entry nor
  // starts the departure routines again.
  if (!person || person->getIsDead() || isRiding(*person)) return;
  targetsOnGondola.emplace_back(mapPeople::componentOf(*person));
  m->startRoutine(m->CloseDors());
  m->startRoutine(m->gondolaDown(kDepartSeconds));
  mapPeople::start(*person, person->targetOnGondola(kParkSeconds));
  if (plat::Transform* car = cabin()) mapPeople::objectOf(*person)->transform().setParent(car, true);
}

void Gondola::onTriggerExit(plat::Collider& other) {
  if (!other.object().compareTag("Head")) return;
  CableCar* m = machinery();
  // Once the doors are closed a rider stays listed even if the head leaves the volume during the
  // ride.
  if (!m || !m->gondolaDoorsOpen) return;
  MapPerson* person = mapPeople::onTaggedParent(other.object());
  if (!person) return;
  std::erase_if(targetsOnGondola, [&](const plat::Ref<plat::Component>& r) {
    return dynamic_cast<MapPerson*>(r.get()) == person;
  });
}

void Gondola::RemoveAllTaregtsOnGondola() {
  // Taken out first: the runner may react to a report by touching the cabin again.
  std::vector<plat::Ref<plat::Component>> riders;
  riders.swap(targetsOnGondola);
  for (auto& ref : riders) {
    auto* person = dynamic_cast<MapPerson*>(ref.get());
    if (!person) continue;
    person->setIsDead(true);
    // The ID is read before the object is destroyed, because the report to the runner comes
    // afterwards.
    const int id = person->getID();
    ref->object().world()->destroy(ref->object());
    if (MapRunner* runner = MapRunner::curent()) runner->TargetDiedMissionFaild(id);
  }
}

void Gondola::HideAllTaregtsOnGondola(bool hide) {
  for (auto& ref : targetsOnGondola)
    if (ref) ref->object().setActive(!hide);
}

void Gondola::RemoveTargetsGoOf() {
  for (auto& ref : targetsOnGondola) {
    auto* person = dynamic_cast<MapPerson*>(ref.get());
    if (!person) continue;
    mapPeople::start(*person, person->targetOfGondola(0));
    // Detached from the cabin, so that its next movement does not carry the person along.
    ref->object().transform().setParent(nullptr, true);
    mapPeople::start(*person, person->setNextPointToGo(0, 1));
    mapPeople::start(*person, person->setNextPointToGo(0, 0));
  }
}
