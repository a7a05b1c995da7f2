/*
 * Turns pointer positions into a value and the value into anchors for the fill and the handle. A
 * press or drag becomes a fraction of the rect's width and then a value, which is clamped, stored,
 * drawn and announced in that order, so listeners find the slider already up to date.
 */
#include "platform/ui/slider.h"

#include <cmath>

namespace plat {

float Slider::clampValue(float v) const {
  // The limits may run backwards: with minValue 10 and maxValue 0 the clamp still covers 0 to 10,
  // and a normalized 0.25 gives 7.5.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = mathf::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  float next = clampValue(v);
  if (next == value_) return;
  value_ = next;
  updateVisuals();
  onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero.
  return maxValue == minValue ? 0.f : mathf::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setFromPointer(Vec2 screen) {
  auto* rt = object().getComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.width <= 0) return;
  Vec2 local = rt->worldToLocal(screen);
  setNormalizedValue(mathf::clamp01((local.x - r.x) / r.width));
}

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (isInteractable()) setFromPointer(e.position);
}

void Slider::updateVisuals() {
  float n = normalizedValue();
  if (auto* f = fillRect.get()) f->setAnchors({0, 0}, {n, 1});
  if (auto* h = handleRect.get()) h->setAnchors({n, 0}, {n, 1});
}

}  // namespace plat
