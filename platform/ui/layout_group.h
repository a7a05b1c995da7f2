#pragma once
// Stacks the active rect children of its object from the top down, each stretched across the
// width between the paddings and keeping its own height, with `spacing` between them. With
// `fitHeight` the object's own height grows or shrinks to hold them (a scroll view's content).
// The arrangement is redone every frame, so rows made or removed in between take their places.

#include "platform/ui/rect_transform.h"

namespace plat {

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup> {
 public:
  static constexpr std::string_view kTypeName = "VerticalLayoutGroup";
  float spacing = 0;
  float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
  bool fitHeight = true;

  void arrange();
  void update() override { arrange(); }
  void visitFields(FieldVisitor& v) override {
    v("spacing", spacing)("paddingTop", paddingTop)("paddingBottom", paddingBottom)(
        "paddingLeft", paddingLeft)("paddingRight", paddingRight)("fitHeight", fitHeight);
  }
};

}  // namespace plat
