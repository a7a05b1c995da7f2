/*
 * Turns a bullet kind into its property flags with a plain switch, without any state.
 */
#include "game/mission/bullet_projectails.h"

std::array<bool, 3> bulletProjectails::findBulletStatus(sameInfo::bullet kind) {
  switch (kind) {
    case sameInfo::bullet::normal:
      return {false, false, false};
    case sameInfo::bullet::armorPiercing:
      return {false, false, true};
    case sameInfo::bullet::incendiary:
      return {false, true, false};
    case sameInfo::bullet::tracer:
      return {true, false, false};
    case sameInfo::bullet::armorPiercingIncendiary:
      return {false, true, true};
    case sameInfo::bullet::armorPiercingIncendiaryTracer:
      return {true, true, true};
  }
  // Reached only by a value outside the listed kinds, which then counts as a normal bullet.
  return {false, false, false};
}
