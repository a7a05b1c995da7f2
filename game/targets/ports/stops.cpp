/*
 * Builds route points at run time with a random wait, and gives the arrival animation as text in
 * two ways: content names through enumNames, animator parameters through parameterOf.
 */
#include "game/targets/ports/stops.h"

#include <array>

#include "platform/core/random.h"

namespace {
constexpr std::array<std::string_view, 5> kNames = {"Nothing", "Sit", "lean", "lookPlayer", "hide"};
}

Stops::Stops(plat::GameObject& point, plat::Vec3 rotation)
    : targetPoint(point), timTowaitOnPoint(float(plat::Random::range(10, 39))), rotatPosition(rotation) {}

// These are animator names and can differ from kNames: lean gives "Lin" and lookPlayer gives
// "GoToPerson".
std::string_view Stops::parameterOf(onReachPintAnimation a) {
  switch (a) {
    case onReachPintAnimation::Sit:
      return "Sit";
    case onReachPintAnimation::lean:
      return "Lin";
    case onReachPintAnimation::lookPlayer:
      return "GoToPerson";
    case onReachPintAnimation::hide:
      return "Hide";
    case onReachPintAnimation::Nothing:
      break;
  }
  return {};
}

std::span<const std::string_view> enumNames(Stops::onReachPintAnimation) { return kNames; }
