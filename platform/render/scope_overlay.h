#pragma once
// The picture over a scope's view: on the camera the player looks through, it makes the window
// show that camera's view in a round opening (the rest of the screen in the mask colour) with the
// scope's picture (reticle, lens edge) drawn over the opening. It shows while the camera and this
// component are enabled on an active object.
//
// With a material, the scope's surroundings are not a flat colour: the material's blurred picture
// of the map (day or night, kBlurPicture) fills the screen outside the opening under the mask
// colour, shifted by its two floats (kShiftX, kShiftY: the rifle's turn, written by the view
// controller every frame) so that the blur follows the view as the player turns.

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace plat {

class ScopeOverlay : public ComponentT<ScopeOverlay> {
 public:
  static constexpr std::string_view kTypeName = "ScopeOverlay";
  static constexpr std::string_view kShiftX = "Vector1_65bc54f1383a434e990d4190801c0719";
  static constexpr std::string_view kShiftY = "Vector1_c4bc9eb895b74608a54989c3e285aed9";
  static constexpr std::string_view kBlurPicture = "Texture2D_12f749a2eb6e4a99979a9e25e54c0b99";

  const Texture* texture = nullptr;  // stretched over the square round the opening; none: no picture
  // The opening's radius as a share of the screen's shorter side (0.5 touches both of its edges).
  float maskRadius = 0.5f;
  Color maskColor = Color::black();
  Color tint = Color::white();         // multiplied onto the picture
  const Material* material = nullptr;  // the scope's overlay material; none: the flat mask

  void visitFields(FieldVisitor& v) override {
    v("texture", texture)("maskRadius", maskRadius)("maskColor", maskColor)("tint", tint)("material",
                                                                                          material);
  }
};

}  // namespace plat
