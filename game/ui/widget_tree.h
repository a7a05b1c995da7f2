#pragma once
// Lookups the widgets share: a child by name anywhere below an object, and the local position of
// an element whether or not it has a rect layout.

#include <string_view>

#include "platform/scene/game_object.h"

namespace widgets {

// The first object named `name` below `root`, depth-first in authored order, inactive ones
// included (dialog templates may keep a button hidden until it is wired); nullptr when none.
plat::GameObject* findChild(const plat::GameObject& root, std::string_view name);

// The first component of type T on the first object named `name` below `root`.
template <class T>
T* findChildComponent(const plat::GameObject& root, std::string_view name) {
  plat::GameObject* o = findChild(root, name);
  return o ? o->getComponent<T>() : nullptr;
}

// The element's position relative to its parent (for rect elements, the pivot's place, which is
// what the layout writes into the transform).
plat::Vec3 localPosition(const plat::GameObject& o);
// Moves the element so that localPosition(o) == p; rect elements keep their anchors and move
// through their anchored position, so the layout does not undo the move.
void setLocalPosition(plat::GameObject& o, plat::Vec3 p);

}  // namespace widgets
