#pragma once
// A plain interface object the window's own dialogs are built from: a rect at a position and size
// under its parent.

#include <string>

#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace frontend {

inline plat::GameObject& uiObject(plat::World& world, plat::GameObject& parent, std::string name,
                                  plat::Vec2 position, plat::Vec2 size) {
  plat::GameObject& o = world.createObject(std::move(name), &parent.transform());
  auto& rt = o.addComponent<plat::RectTransform>();
  rt.setAnchoredPosition(position);
  rt.setSizeDelta(size);
  return o;
}

}  // namespace frontend
