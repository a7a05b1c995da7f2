/*
 * Clamps a projected station point to the safe area less a margin and decides whether a side arrow
 * shows.
 */
#include "game/tutorial/edge_arrow.h"

#include <algorithm>

EdgeArrowPlace placeEdgeArrow(plat::Vec3 projected, plat::Rect safe) {
  const float m = kEdgeArrowMargin;
  // max keeps left <= right when the area is under 200 pixels wide, as std::clamp requires.
  const float left = safe.x + m, right = std::max(left, safe.xMax() - m);
  const float bottom = safe.y + m, top = std::max(bottom, safe.yMax() - m);
  const bool rightHalf = projected.x >= safe.center().x;
  EdgeArrowPlace out;
  float x = projected.x;
  if (projected.z > 0) {
    out.degrees = rightHalf ? 0 : 180;
  } else {
    // Behind the camera the projection is mirrored: the way round is towards the other side.
    out.degrees = rightHalf ? 180 : 0;
    // Lying on a bound, x passes the visible test below.
    x = rightHalf ? left : right;
  }
  out.visible = x <= left || x >= right;
  float y = out.visible ? safe.center().y : std::clamp(projected.y, bottom, top);
  out.position = {std::clamp(x, left, right), y};
  return out;
}
