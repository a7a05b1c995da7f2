/*
 * Searches object trees by name, and reads or writes local positions through the rect layout where
 * one applies and through the plain transform otherwise.
 */
#include "game/ui/widget_tree.h"

#include "platform/ui/rect_transform.h"

namespace widgets {

plat::GameObject* findChild(const plat::GameObject& root, std::string_view name) {
  const plat::Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    plat::GameObject& child = t.child(i).object();
    if (!child.alive()) continue;
    if (child.name() == name) return &child;
    // The child's whole subtree is searched before its next sibling, so a deep match under the
    // first child wins over a direct second child.
    if (plat::GameObject* found = findChild(child, name)) return found;
  }
  return nullptr;
}

plat::Vec3 localPosition(const plat::GameObject& o) {
  plat::Vec3 p = o.transform().localPosition();
  if (auto* rt = o.getComponent<plat::RectTransform>(); rt && rt->parentRect()) {
    plat::Vec2 xy = rt->localPosition();
    return {xy.x, xy.y, p.z};
  }
  return p;
}

void setLocalPosition(plat::GameObject& o, plat::Vec3 p) {
  plat::Transform& t = o.transform();
  // Without a parent rect the transform is written directly.
  if (auto* rt = o.getComponent<plat::RectTransform>(); rt && rt->parentRect()) {
    plat::Vec3 old = t.localPosition();
    t.setLocalPosition({old.x, old.y, p.z});  // the layout keeps the transform's depth
    rt->setLocalPosition({p.x, p.y});
    return;
  }
  t.setLocalPosition(p);
}

}  // namespace widgets
