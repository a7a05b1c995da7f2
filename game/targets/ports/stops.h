#pragma once
// One route point or hide point of a person: where to go, how long to stay, what to do there and
// which way to face.

#include <span>
#include <string_view>

#include "platform/scene/game_object.h"

class Stops {
 public:
  enum class onReachPintAnimation { Nothing = 0, Sit = 1, lean = 2, lookPlayer = 3, hide = 4 };

  plat::Ref<plat::GameObject> targetPoint;
  float timTowaitOnPoint = 0;
  onReachPintAnimation onReachPointAnimation = onReachPintAnimation::Nothing;
  plat::Vec3 rotatPosition;  // Euler degrees

  Stops() = default;
  // A point made at run time: the wait is drawn as whole seconds 10 to 39, no animation.
  Stops(plat::GameObject& point, plat::Vec3 rotation);
  // A fully given point (maps built in code).
  Stops(plat::GameObject& point, float wait, onReachPintAnimation animation, plat::Vec3 rotation = {})
      : targetPoint(point),
        timTowaitOnPoint(wait),
        onReachPointAnimation(animation),
        rotatPosition(rotation) {}

  // The bool animator parameter the animation switches ("" for Nothing).
  static std::string_view parameterOf(onReachPintAnimation a);

  void visitFields(plat::FieldVisitor& v) {
    v("targetPoint", targetPoint)("timTowaitOnPoint", timTowaitOnPoint)(
        "onReachPointAnimation", onReachPointAnimation)("rotatPosition", rotatPosition);
  }
};

std::span<const std::string_view> enumNames(Stops::onReachPintAnimation);
