/*
 * Walks the children in order with a running y that starts at the top padding and grows by each
 * height and gap; the final y gives the fitted height.
 */
#include "platform/ui/layout_group.h"

namespace plat {

void VerticalLayoutGroup::arrange() {
  Transform& t = transform();
  float y = paddingTop;
  bool first = true;
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.child(i).object();
    auto* rt = child.activeSelf() && child.alive() ? child.getComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    if (!first) y += spacing;
    first = false;
    float height = rt->size().y;
    // Paddings of 10 left and 4 right make the child 14 narrower than the parent and move its
    // centre 3 to the right.
    Vec2 sizeDelta{-(paddingLeft + paddingRight), height}, position{(paddingLeft - paddingRight) / 2, -y};
    // Each setter lays out the whole rect subtree again, so unchanged values are skipped.
    if (!(rt->anchorMin() == Vec2{0, 1}) || !(rt->anchorMax() == Vec2{1, 1})) rt->setAnchors({0, 1}, {1, 1});
    if (!(rt->pivot() == Vec2{0.5f, 1})) rt->setPivot({0.5f, 1});
    if (!(rt->sizeDelta() == sizeDelta)) rt->setSizeDelta(sizeDelta);
    if (!(rt->anchoredPosition() == position)) rt->setAnchoredPosition(position);
    y += height;
  }
  if (!fitHeight) return;
  if (auto* own = object().getComponent<RectTransform>()) {
    Vec2 size = own->size();
    float height = y + paddingBottom;
    if (size.y != height) own->setSize({size.x, height});
  }
}

}  // namespace plat
