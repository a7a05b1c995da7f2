/*
 * Builds duration texts by cutting a number of seconds into units once and then printing the units
 * each form wants.
 */
#include "game/profile/time_format.h"

#include <fmt/format.h>

namespace {

struct Split {
  std::int64_t days, hours, minutes, seconds;
};

// Each unit drops what the larger ones hold: 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds.
Split split(std::int64_t t) { return {t / 86400, t / 3600 % 24, t / 60 % 60, t % 60}; }

}  // namespace

std::string TimeFormat::calculateTimeToStr(std::int64_t t, bool showSec) {
  Split s = split(t);
  std::string out;
  if (s.days > 0) out += fmt::format("{} D  ", s.days);
  if (s.hours > 0) out += fmt::format("{} h  ", s.hours);
  if (s.minutes > 0) out += fmt::format("{} m  ", s.minutes);
  bool underAnHour = s.days == 0 && s.hours == 0;
  if (s.seconds > 0 && (showSec || underAnHour)) out += fmt::format("{} s  ", s.seconds);
  return out;
}

std::string TimeFormat::calculateTimeToStrTwoDigits(std::int64_t t, bool hours) {
  // Hours become seconds first, so 30 hours gives "1 D  6 h  ".
  Split s = split(hours ? t * 3600 : t);
  std::string out;
  if (s.days > 0) out += fmt::format("{} D  ", s.days);
  if (s.hours > 0) out += fmt::format("{} h  ", s.hours);
  if (s.days == 0 && s.minutes > 0) out += fmt::format("{} m  ", s.minutes);
  return out;
}

// Whole hours drop out: 3725 seconds, which is 1:02:05, gives "02:05".
std::string TimeFormat::calculateTimeToClockStr(std::int64_t t) {
  Split s = split(t);
  return fmt::format("{:02}:{:02}", s.minutes, s.seconds);
}

std::string TimeFormat::calculateTimeToClockStr(int hours, int min) {
  return fmt::format("{:02}:{:02}", hours <= 0 ? 0 : hours, min);
}
