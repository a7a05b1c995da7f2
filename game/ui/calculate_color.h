#pragma once
// Distinct colours from a counter: x steps of a base-three counter whose digits are 0, 0.4 and
// 0.8, blue the lowest digit, then green, then red. It stops at (0.8, 0.8, 0.8) after 26 steps.

#include "platform/core/math.h"

class CalculateColor {
 public:
  static plat::Color colorCalculated(int x);
};
