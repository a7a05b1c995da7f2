/*
 * Finds a level by walking up from 1 until the points fit under its end, then measures progress
 * between that level's base and end.
 */
#include "game/profile/calculate.h"

#include <cmath>
#include <limits>

namespace {
// Past this level 150 * 2^L no longer fits 64 bits; the 32-bit points never get near it.
constexpr int kHighestLevel = 55;

std::int64_t levelEnd(int level) { return std::int64_t(150) << level; }
}  // namespace

std::int64_t Calculate::levelBase(int level) {
  if (level < 1) return 0;
  std::int64_t base = std::int64_t(150) << (level - 1);
  // Level 1 would start at 150; returning 0 instead lets it cover the first 300 points.
  return base > 150 ? base : 0;
}

int Calculate::calculateLevel(std::int64_t xp) {
  for (int level = 1; level < kHighestLevel; ++level) {
    std::int64_t base = levelBase(level);
    // The end belongs to the level: 300 points stay at level 1, while 301 reach level 2.
    if (float(xp - base) <= float(levelEnd(level) - base)) return level;
  }
  return kHighestLevel;
}

std::int32_t Calculate::GetLevelFromXp(int level) {
  double end = std::ldexp(150.0, level);
  // Takes effect from level 24, where 150 * 2^24 is 2516582400, above the 32-bit maximum.
  if (end >= double(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(end);
}

float Calculate::levelProgress(std::int64_t xp) {
  int level = calculateLevel(xp);
  std::int64_t base = levelBase(level);
  return float(xp - base) / float(levelEnd(level) - base);
}
