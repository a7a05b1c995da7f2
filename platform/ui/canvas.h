#pragma once
// Canvases: the roots of user-interface trees. A screen canvas covers the screen; its units are
// scaled from a reference resolution (matching width, height or a mix), so the world space of its
// children is screen pixels. A world canvas is an ordinary object in the 3D world (labels above
// people). CanvasGroup fades or blocks a whole subtree; Overlay lifts one over the rest of its
// canvas.

#include "platform/ui/rect_transform.h"

namespace plat {

class Canvas : public ComponentT<Canvas> {
 public:
  static constexpr std::string_view kTypeName = "Canvas";
  static constexpr int kExecutionOrder = -1001;
  enum class Mode { Screen, World };

  Mode mode = Mode::Screen;
  int sortingOrder = 0;  // higher draws on top and is hit first
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 width, 1 height

  // Canvas units per pixel's inverse: pixels = units * scaleFactor.
  float scaleFactor() const { return scaleFactor_; }
  // The canvas's size in its own units.
  Vec2 size() const;
  // Fits a screen canvas to the screen; called by the user-interface system every frame.
  void fitToScreen(Vec2 screenSize);

  void awake() override;
  void visitFields(FieldVisitor& v) override {
    v("mode", mode)("sortingOrder", sortingOrder)("referenceResolution", referenceResolution)(
        "matchWidthOrHeight", matchWidthOrHeight);
  }

 private:
  float scaleFactor_ = 1;
  Vec2 fittedScreen_{-1, -1};
};

std::span<const std::string_view> enumNames(Canvas::Mode);

class CanvasGroup : public ComponentT<CanvasGroup> {
 public:
  static constexpr std::string_view kTypeName = "CanvasGroup";
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  void visitFields(FieldVisitor& v) override {
    v("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
  }
};

// Lifts its object's subtree over the rest of its canvas, as a pop-up over the controls that come
// after it: drawn after the whole canvas and hit before it (the open list of a drop-down).
class Overlay : public ComponentT<Overlay> {
 public:
  static constexpr std::string_view kTypeName = "Overlay";
};

// Whether the groups above an object let it be hit and used.
bool raycastsAllowed(const GameObject& object);
bool groupsInteractable(const GameObject& object);

}  // namespace plat
