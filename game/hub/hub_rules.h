#pragma once
// The hub's arithmetic, apart from its scene: the counting steps of an award, the level shown for
// experience points, and the daily streak after the days missed.

#include <cstdint>

#include "platform/core/wall_clock.h"

namespace hubRules {

// The amount added per counting step: amount / n for the largest n from 15 down to 1 that divides
// the amount (a prime above 15 comes in one step). 0 for an amount of 0 or less.
std::int32_t countingStep(std::int32_t amount);

struct LevelShown {
  std::int32_t level = 1;
  float progress = 0;  // points into the level
  float span = 0;      // points the level spans
};
// Raises `level` while the points pass beyond its span; never lowers it.
LevelShown levelFor(std::int32_t level, std::int64_t xp);

// Midnight (UTC) of the calendar day after `lastLogin`.
plat::TimePoint nextDay(plat::TimePoint lastLogin);
// The streak before today's increase: kept when fewer than two days have passed since the next
// day began, otherwise lowered by the whole days missed (down to 1).
std::int32_t streakAfterMissedDays(std::int32_t streak, plat::TimePoint lastLogin, plat::TimePoint now);

}  // namespace hubRules
