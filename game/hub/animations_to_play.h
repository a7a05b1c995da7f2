#pragma once
// A currency award waiting for the hub's counting animation: money, gold, experience points, or a
// timed game bonus (which counts nothing).

#include <cstdint>
#include <string>

class animationsToPlay {
 public:
  enum class Awards { money = 0, gold = 1, xp = 2, gameBonus = 3 };

  Awards awardsAnimations = Awards::money;
  std::int32_t award = 0;
  std::string name;  // the bonus name of a gameBonus award
};
