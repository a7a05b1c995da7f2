/*
 * Scrolls by moving the content's anchoredPosition; no scroll position is stored. bounds()
 * measures content and view in the view's units, the getters turn the offset between them into
 * 0..1, and the setters do the reverse. A drag moves the content freely first and then
 * clampContent() brings it back into range.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

namespace plat {

RectTransform* ScrollRect::view() const {
  if (auto* v = viewport.get()) return v;
  return object().getComponent<RectTransform>();
}

// Taking the least and greatest of all four corners gives an upright box even when the content is
// rotated against the view. On false the outputs are left untouched.
bool ScrollRect::bounds(Rect& contentBounds, Rect& viewBounds) const {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c || !v) return false;
  viewBounds = v->rect();
  auto corners = c->worldCorners();
  Vec2 lo{mathf::kInfinity, mathf::kInfinity}, hi{-mathf::kInfinity, -mathf::kInfinity};
  for (Vec3 w : corners) {
    Vec3 p = v->transform().inverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

// Content 500 high in a view of 200 hides 300. With its bottom 300 below the view's bottom the
// result is 1, and with the bottoms level it is 0.
float ScrollRect::verticalNormalizedPosition() const {
  Rect c, v;
  if (!bounds(c, v)) return 0;
  float hidden = c.height - v.height;
  if (hidden <= 0) return c.y > v.y ? 1.f : 0.f;
  return mathf::clamp01((v.y - c.y) / hidden);
}

void ScrollRect::setVerticalNormalizedPosition(float n) {
  Rect c, v;
  if (!bounds(c, v)) return;
  float hidden = std::max(0.f, c.height - v.height);
  float targetBottom = v.y - mathf::clamp01(n) * hidden;
  Vec2 ap = content->anchoredPosition();
  content->setAnchoredPosition({ap.x, ap.y + (targetBottom - c.y)});
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect c, v;
  if (!bounds(c, v)) return 0;
  float hidden = c.width - v.width;
  if (hidden <= 0) return c.x < v.x ? 1.f : 0.f;
  return mathf::clamp01((v.x - c.x) / hidden);
}

void ScrollRect::setHorizontalNormalizedPosition(float n) {
  Rect c, v;
  if (!bounds(c, v)) return;
  float hidden = std::max(0.f, c.width - v.width);
  float targetLeft = v.x - mathf::clamp01(n) * hidden;
  Vec2 ap = content->anchoredPosition();
  content->setAnchoredPosition({ap.x + (targetLeft - c.x), ap.y});
}

void ScrollRect::onDrag(const PointerEvent& e) {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c || !v) return;
  // The drag in the view's units.
  Vec2 a = v->worldToLocal(e.position - e.delta), b = v->worldToLocal(e.position);
  // Subtracting two converted points cancels the view's position and leaves the movement in its
  // scale and rotation.
  Vec2 d = b - a;
  Vec2 ap = c->anchoredPosition();
  c->setAnchoredPosition({horizontal ? ap.x + d.x : ap.x, vertical ? ap.y + d.y : ap.y});
  clampContent();
}

// The getters clamp to 0..1, so writing their result back moves content that was dragged too far
// and leaves content within range where it is.
void ScrollRect::clampContent() {
  // Keep the content over the view: no empty space past either end.
  if (vertical) setVerticalNormalizedPosition(verticalNormalizedPosition());
  if (horizontal) setHorizontalNormalizedPosition(horizontalNormalizedPosition());
}

}  // namespace plat
