#pragma once
// The picture over a scope's view: on the camera the player looks through, it makes the window
// show that camera's view in a round opening (the rest of the screen in the mask colour) with the
// scope's picture (reticle, lens edge) drawn over the opening. It shows while the camera and this
// component are enabled on an active object.

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace plat {

class ScopeOverlay : public ComponentT<ScopeOverlay> {
 public:
  static constexpr std::string_view kTypeName = "ScopeOverlay";

  const Texture* texture = nullptr;  // stretched over the square round the opening; none: no picture
  // The opening's radius as a share of the screen's shorter side (0.5 touches both of its edges).
  float maskRadius = 0.5f;
  Color maskColor = Color::black();
  Color tint = Color::white();  // multiplied onto the picture

  void visitFields(FieldVisitor& v) override {
    v("texture", texture)("maskRadius", maskRadius)("maskColor", maskColor)("tint", tint);
  }
};

}  // namespace plat
