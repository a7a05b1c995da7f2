#pragma once
// One place on the board where a mission picture can stand. The places are authored in the hub
// scene; which offer stands where is decided when the board is filled.

#include <memory>

#include "game/mission/mision_info_sc.h"
#include "platform/scene/game_object.h"

struct MisionPos {
  plat::Ref<plat::GameObject> position;  // the scene point the picture goes to
  bool taken = false;
  std::shared_ptr<MisionInfoSc> missionOnPoint;  // the offer shown there, set with `taken`

  void visitFields(plat::FieldVisitor& v) { v("position", position)("taken", taken); }
};
