#pragma once
// The compatibility values by which rifles and parts fit, and the bullet kinds.

#include <span>
#include <string_view>

class sameInfo {
 public:
  enum class magCopatible {
    all = 0,
    M4 = 1,
    BoltRifle = 2,
    m24 = 3,
    cal50 = 4,
    M200 = 5,
    LTR338 = 6,
    M1a = 7,
    ak = 8,
    LRT = 9,
    wa2000 = 10
  };
  enum class bullet {
    normal = 0,
    armorPiercing = 1,
    incendiary = 2,
    tracer = 3,
    armorPiercingIncendiary = 4,
    armorPiercingIncendiaryTracer = 5
  };

  magCopatible compateble = magCopatible::all;
  bullet bulletType = bullet::normal;
};

// Content names of the compatibility values ("all", "M4", "BoltRifle", ...).
std::span<const std::string_view> enumNames(sameInfo::magCopatible);
