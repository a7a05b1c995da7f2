#include "game/profile/my_math.h"

#include <cmath>

float myMath::GetAngleFromVectorFloat(plat::Vec3 dir) {
  float n = std::atan2(dir.y, dir.x) * plat::mathf::kRad2Deg;
  if (n < 0) n += 360.f;
  // A tiny negative angle can round up to exactly 360; keep the result inside [0, 360).
  if (n >= 360.f) n = 0.f;
  return n;
}
