#pragma once
// The effect templates of one bullet kind: the visible flying bullet first, the incendiary flash
// last. The runner lists one record per kind.

#include <array>
#include <vector>

#include "game/workshop/same_info.h"
#include "platform/scene/game_object.h"

class bulletProjectails {
 public:
  sameInfo::bullet bulletType = sameInfo::bullet::normal;
  std::vector<plat::Ref<plat::GameObject>> projectails;

  // The kind's properties: tracer, incendiary, armour piercing.
  static std::array<bool, 3> findBulletStatus(sameInfo::bullet kind);

  void visitFields(plat::FieldVisitor& v) { v("bulletType", bulletType)("projectails", projectails); }
};
