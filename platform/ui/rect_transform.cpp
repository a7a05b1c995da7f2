/*
 * Works out a rect's size and place from its parent's rect and writes the result to the Transform.
 * The layout setters store a value and call applyLayout(), which also goes down through the rect
 * children, since their places depend on this rect. Sizes are not stored: size() climbs the
 * parents each time it is called.
 */
#include "platform/ui/rect_transform.h"

namespace plat {

RectTransform* RectTransform::parentRect() const {
  GameObject* p = object().parentObject();
  return p ? p->getComponent<RectTransform>() : nullptr;
}

void RectTransform::setAnchorMin(Vec2 v) {
  anchorMin_ = v;
  applyLayout();
}
void RectTransform::setAnchorMax(Vec2 v) {
  anchorMax_ = v;
  applyLayout();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  applyLayout();
}
void RectTransform::setPivot(Vec2 v) {
  pivot_ = v;
  applyLayout();
}
void RectTransform::setAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  applyLayout();
}
void RectTransform::setSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  applyLayout();
}

// Anchors from 0 to 1 in a parent 200 wide with a sizeDelta of -20 give 180. Without a parent rect
// the size is sizeDelta itself.
Vec2 RectTransform::size() const {
  RectTransform* p = parentRect();
  Vec2 parentSize = p ? p->size() : Vec2{};
  return Vec2{(anchorMax_.x - anchorMin_.x) * parentSize.x, (anchorMax_.y - anchorMin_.y) * parentSize.y} +
         sizeDelta_;
}

void RectTransform::setSize(Vec2 s) { setSizeDelta(sizeDelta_ + (s - size())); }

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The pivot picks a point between the anchors, and anchoredPosition is added to it. In a parent
// 200 wide with a centred pivot, both anchors at 0 give -100, and an anchored x of 10 gives -90.
Vec2 RectTransform::localPosition() const {
  RectTransform* p = parentRect();
  if (!p) return anchoredPosition_;
  Rect pr = p->rect();
  Vec2 aMin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  Vec2 aMax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  Vec2 reference{aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
  return reference + anchoredPosition_;
}

void RectTransform::setLocalPosition(Vec2 p) {
  setAnchoredPosition(anchoredPosition_ + (p - localPosition()));
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.yMax(), 0}),
          t.transformPoint({r.xMax(), r.yMax(), 0}), t.transformPoint({r.xMax(), r.y, 0})};
}

Vec2 RectTransform::worldToLocal(Vec2 world) const {
  Vec3 local = transform().inverseTransformPoint({world.x, world.y, transform().position().z});
  return {local.x, local.y};
}

bool RectTransform::contains(Vec2 world) const {
  Rect r = rect();
  Vec2 p = worldToLocal(world);
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

void RectTransform::applyLayout() {
  // When an object has several of these, only the one getComponent() returns may write the
  // Transform.
  if (object().getComponent<RectTransform>() != this) return;
  Vec2 lp = localPosition();
  Vec3 old = transform().localPosition();
  // A rect without a parent rect keeps the position its Transform already has; z is kept in either
  // case.
  if (parentRect()) transform().setLocalPosition({lp.x, lp.y, old.z});
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* child = t.child(i).object().getComponent<RectTransform>()) child->applyLayout();
}

}  // namespace plat
