#pragma once
// Where the screen-edge arrow towards a marked station stands: shown at a side of the safe area
// when the station is off screen there (or behind the camera), pointing towards it; hidden while
// the station is on screen, where its box shows it.

#include "platform/core/math.h"

struct EdgeArrowPlace {
  plat::Vec2 position;  // screen pixels, origin bottom left
  float degrees = 0;    // 0 points right, 180 left
  bool visible = false;
};

// `projected` is the station's screen point, its z the depth in front of the camera (negative
// behind it); `safe` is the screen's safe area in pixels.
EdgeArrowPlace placeEdgeArrow(plat::Vec3 projected, plat::Rect safe);

// How far from the safe area's sides the arrow keeps, in pixels.
inline constexpr float kEdgeArrowMargin = 100;
