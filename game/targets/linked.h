#pragma once
// References to components known only by an interface they implement (people, the runner, the
// player camera): stored as checked references to the component and cast on use.

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace linked {

template <class I>
I* as(const plat::Ref<plat::Component>& ref) {
  return dynamic_cast<I*>(ref.get());
}

// The referenced component, or else the first one of the current world that implements I
// (stored in `ref` for the next use); nullptr when there is none.
template <class I>
I* findOnce(plat::Ref<plat::Component>& ref) {
  if (I* i = as<I>(ref)) return i;
  plat::World* world = plat::World::currentOrNull();
  if (!world) return nullptr;
  I* found = world->findObjectOfType<I>();
  if (found) ref = plat::Ref<plat::Component>(dynamic_cast<plat::Component*>(found));
  return found;
}

}  // namespace linked
