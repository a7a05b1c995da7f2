/*
 * Recounts from black on each call and keeps no state, so equal x gives equal colours.
 */
#include "game/ui/calculate_color.h"

namespace {
constexpr float kStep = 0.4f;
constexpr int kLastState = 26;  // every digit at 0.8: further steps change nothing
}  // namespace

plat::Color CalculateColor::colorCalculated(int x) {
  float r = 0, g = 0, b = 0;
  int steps = x < kLastState ? x : kLastState;
  for (int i = 0; i < steps; ++i) {
    // A digit at 0.8 would reach 1.2, so it carries instead: x = 4 gives (0, 0.4, 0.4).
    if (b + kStep < 1) {
      b += kStep;
    } else if (g + kStep < 1) {
      b = 0;
      g += kStep;
    } else if (r + kStep < 1) {
      b = 0;
      g = 0;
      r += kStep;
    }
  }
  return {r, g, b, 1};
}
