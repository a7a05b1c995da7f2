#pragma once
// A reward triple: money, experience points and the difficulty it stands for.

#include <cstdint>

class missionAwardAndXp {
 public:
  missionAwardAndXp(std::int32_t award_, std::int32_t xp_, std::int32_t dificulty_)
      : award(award_), xp(xp_), dificulty(dificulty_) {}

  std::int32_t award;
  std::int32_t xp;
  std::int32_t dificulty;
};
