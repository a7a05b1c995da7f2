/*
 * Each result depends only on the arguments: nothing is stored and no clock is read, so callers
 * pass in the time and keep what comes back.
 */
#include "game/hub/hub_rules.h"

#include <chrono>

namespace hubRules {

std::int32_t countingStep(std::int32_t amount) {
  if (amount <= 0) return 0;
  // 100 is not divisible by 15 down to 11 but is by 10, so it counts up in ten steps of 10.
  for (std::int32_t n = 15; n > 1; --n)
    if (amount % n == 0) return amount / n;
  return amount;
}

LevelShown levelFor(std::int32_t level, std::int64_t xp) {
  auto base = [](std::int32_t l) -> std::int64_t {
    // Level 1 starts at 0 instead of 150, level 2 at 300 and level 3 at 600. With 700 points the
    // loop below passes levels 1 and 2 and stops at level 3, 100 points into a span of 600.
    std::int64_t b = std::int64_t(150) << (l - 1);
    return b > 150 ? b : 0;
  };
  auto span = [&](std::int32_t l) { return float((std::int64_t(150) << l) - base(l)); };
  if (level < 1) level = 1;
  LevelShown shown{level, float(xp - base(level)), span(level)};
  // Beyond 2^55 points the shifts would overflow; 32-bit points never get near it.
  while (shown.span < shown.progress && shown.level < 55) {
    ++shown.level;
    shown.progress = float(xp - base(shown.level));
    shown.span = span(shown.level);
  }
  return shown;
}

plat::TimePoint nextDay(plat::TimePoint lastLogin) {
  return std::chrono::floor<std::chrono::days>(lastLogin) + std::chrono::days(1);
}

std::int32_t streakAfterMissedDays(std::int32_t streak, plat::TimePoint lastLogin, plat::TimePoint now) {
  double days = std::chrono::duration<double, std::ratio<86400>>(now - nextDay(lastLogin)).count();
  // Last sign-in Monday 20:00, now Thursday 12:00: 2.5 days since Tuesday began, so a streak of 5
  // becomes 3 and a streak of 2 becomes 1.
  if (days <= 1) return streak;
  auto whole = std::int64_t(days);
  return streak > whole ? std::int32_t(streak - whole) : 1;
}

}  // namespace hubRules
