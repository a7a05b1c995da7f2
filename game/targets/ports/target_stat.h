#pragma once
// The role of a person on a mission map.

#include <span>
#include <string_view>

class targetStat {
 public:
  enum class targetPosition { civilian = 0, target = 1, bodyguard = 2 };
  targetPosition targPositionInGame = targetPosition::civilian;
};

std::span<const std::string_view> enumNames(targetStat::targetPosition);
