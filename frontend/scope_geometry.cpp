/*
 * Sizes the scope's opening from the window, taking negative sizes as zero, and grades its rim.
 */
#include "frontend/scope_geometry.h"

#include <algorithm>

namespace frontend {

float ScopeGeometry::maskCoverage(plat::Vec2 p) const {
  // With radius 100, a distance of 99.5 gives 0, 100 gives 0.5 and 100.5 gives 1.
  return std::clamp(plat::Vec2::distance(p, centre) - radius + 0.5f, 0.f, 1.f);
}

ScopeGeometry scopeGeometry(int pixelWidth, int pixelHeight, float maskRadius) {
  ScopeGeometry g;
  float w = float(std::max(pixelWidth, 0)), h = float(std::max(pixelHeight, 0));
  g.centre = {w / 2, h / 2};
  g.radius = std::max(maskRadius, 0.f) * std::min(w, h);
  g.picture = {g.centre.x - g.radius, g.centre.y - g.radius, 2 * g.radius, 2 * g.radius};
  return g;
}

}  // namespace frontend
