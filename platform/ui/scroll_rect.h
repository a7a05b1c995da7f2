#pragma once
// A scroll view: a content rect moved inside a viewport by dragging. Normalised positions run
// from 0 (bottom or left edge of the content in view) to 1 (top or right... see below).
//   vertical:   1 shows the top of the content, 0 its bottom;
//   horizontal: 0 shows the left of the content, 1 its right.

#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace plat {

class ScrollRect : public ComponentT<ScrollRect, PointerHandler> {
 public:
  static constexpr std::string_view kTypeName = "ScrollRect";
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rect when unset
  bool horizontal = true;
  bool vertical = true;

  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float h);

  unsigned pointerEvents() const override { return BeginDrag | Drag | EndDrag; }
  void onDrag(const PointerEvent& e) override;
  void visitFields(FieldVisitor& v) override {
    v("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical);
  }

 private:
  RectTransform* view() const;
  // Content and view bounds in the view's local units.
  bool bounds(Rect& contentBounds, Rect& viewBounds) const;
  void clampContent();
};

}  // namespace plat
