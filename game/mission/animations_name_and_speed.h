#pragma once
// One rifle animation: the state (and clip) name in the rifle's animator, and its playback speed.
// The animation lasts the clip's length / speed.

#include <string>

#include "platform/scene/fields.h"

struct animationsNameAndSpeed {
  std::string name;
  float speed = 1;

  animationsNameAndSpeed() = default;
  animationsNameAndSpeed(std::string n, float s) : name(std::move(n)), speed(s) {}

  void visitFields(plat::FieldVisitor& v) { v("name", name)("speed", speed); }
};
