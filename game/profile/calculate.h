#pragma once
// The player level that experience points reach. Level L ends at 150 * 2^L points; level 1 runs
// from 0 to 300, level 2 to 600, level 3 to 1200, each spanning twice the one before.

#include <cstdint>

class Calculate {
 public:
  // The smallest L >= 1 with xp <= 150 * 2^L, compared in single precision on the offsets from
  // the level's base (large point counts therefore round as the hub's level bar does).
  static int calculateLevel(std::int64_t xp);
  // The points at which the given level ends (despite the name): 150 * 2^level, saturated to the
  // 32-bit range.
  static std::int32_t GetLevelFromXp(int level);
  // The points at which the level starts: 150 * 2^(L-1) when that exceeds 150, else 0.
  static std::int64_t levelBase(int level);
  // Progress inside the current level, (xp - base) / (end - base).
  static float levelProgress(std::int64_t xp);
};
