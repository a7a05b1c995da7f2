#pragma once
// Where a scope overlay sits on the screen: a round opening in the middle of the screen whose
// radius is a share of the screen's shorter side, and the square round it that the scope's
// picture fills. Pixels, origin at the bottom left; the window's overlay shader follows the same
// rule for the mask's soft one-pixel rim.

#include "platform/core/math.h"

namespace frontend {

struct ScopeGeometry {
  plat::Vec2 centre;
  float radius = 0;
  plat::Rect picture;  // the square that holds the opening

  // How much of the mask covers the pixel centred at `p`: 0 inside the opening, 1 outside it,
  // between the two across the rim.
  float maskCoverage(plat::Vec2 p) const;
};

ScopeGeometry scopeGeometry(int pixelWidth, int pixelHeight, float maskRadius);

}  // namespace frontend
