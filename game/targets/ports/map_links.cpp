/*
 * Finds the mission runner in the current world and leads between a person's interface, its
 * component and its scene objects. MapPerson is not itself a component, so objectOf and start go
 * through the cast in componentOf.
 */
#include "game/targets/ports/map_person.h"
#include "game/targets/ports/map_runner.h"
#include "platform/scene/world.h"

MapRunner* MapRunner::curent() {
  plat::World* world = plat::World::currentOrNull();
  return world ? world->findObjectOfType<MapRunner>() : nullptr;
}

namespace mapPeople {

plat::Component* componentOf(MapPerson& person) { return dynamic_cast<plat::Component*>(&person); }

plat::GameObject* objectOf(MapPerson& person) {
  plat::Component* c = componentOf(person);
  return c ? &c->object() : nullptr;
}

MapPerson* onTaggedParent(plat::GameObject& o) {
  // The nearest tagged object settles the answer: if it has no MapPerson the result is nullptr,
  // and the search goes no higher.
  for (plat::GameObject* p = &o; p; p = p->parentObject())
    if (p->compareTag("Target")) return p->getComponent<MapPerson>();
  return nullptr;
}

MapPerson* onRoot(plat::GameObject& o) { return o.transform().root().object().getComponent<MapPerson>(); }

void start(MapPerson& person, plat::Routine routine) {
  if (plat::Component* c = componentOf(person)) c->startRoutine(std::move(routine));
}

}  // namespace mapPeople
