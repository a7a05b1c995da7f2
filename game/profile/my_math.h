#pragma once
// Angle and scroll helpers.

#include "platform/core/math.h"

class myMath {
 public:
  // The angle of (dir.x, dir.y) in degrees, in [0, 360); a zero vector gives 0.
  static float GetAngleFromVectorFloat(plat::Vec3 dir);
  // 1 - itemToFindPos / maxItemsInList: the scroll position that brings an item into view.
  static float CaclulatePosOfItemOnScrollBar(float maxItemsInList, float itemToFindPos) {
    return 1.f - itemToFindPos / maxItemsInList;
  }
};

// The same angle function under the second name the game's code uses.
class UtilsClass {
 public:
  static float GetAngleFromVectorFloat(plat::Vec3 dir) { return myMath::GetAngleFromVectorFloat(dir); }
};
