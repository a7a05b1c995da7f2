#pragma once
// Rect layout of user-interface objects: anchors in the parent's rect (0..1), a pivot, a position
// relative to the anchors and a size added to the anchors' span. The layout writes the object's
// Transform (local x and y = the pivot's place relative to the parent's pivot), so world
// positions, rotations about the screen axis and scales work as for any object. On a screen
// canvas the world space is screen pixels, origin bottom left.

#include <array>

#include "platform/scene/game_object.h"

namespace plat {

class RectTransform : public ComponentT<RectTransform> {
 public:
  static constexpr std::string_view kTypeName = "RectTransform";
  static constexpr int kExecutionOrder = -1000;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setSizeDelta(Vec2 v);
  // Width and height in the parent's units.
  Vec2 size() const;
  void setSize(Vec2 size);  // keeps the anchors, changes sizeDelta
  // The rect in local units, relative to the pivot.
  Rect rect() const;
  // The pivot's place relative to the parent's pivot (what the Transform's local x and y hold).
  Vec2 localPosition() const;
  void setLocalPosition(Vec2 p);
  // Corners in world space: bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> worldCorners() const;
  // A world point (screen pixels on a screen canvas) in this rect's local units, and whether the
  // point lies in the rect.
  Vec2 worldToLocal(Vec2 world) const;
  bool contains(Vec2 world) const;

  // Writes this object's Transform and those of the rect children below it.
  void applyLayout();

  RectTransform* parentRect() const;

  void awake() override { applyLayout(); }
  void visitFields(FieldVisitor& v) override {
    v("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)(
        "anchoredPosition", anchoredPosition_)("sizeDelta", sizeDelta_);
  }

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

}  // namespace plat
