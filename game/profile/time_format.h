#pragma once
// Duration texts. A duration splits into days, hours 0-23, minutes 0-59 and seconds 0-59; every
// unit text ends in two spaces (" D  ", " h  ", " m  ", " s  ").

#include <cstdint>
#include <string>

class TimeFormat {
 public:
  // Days, hours and minutes when above zero; seconds when above zero and either showSec is set or
  // the duration is under one hour.
  static std::string calculateTimeToStr(std::int64_t t, bool showSec);
  // t in seconds, or in hours when hours is set. Days and hours when above zero; minutes only when
  // there are no days; never seconds.
  static std::string calculateTimeToStrTwoDigits(std::int64_t t, bool hours);
  // The minutes part and the seconds part as "MM:SS"; hours and days are not shown.
  static std::string calculateTimeToClockStr(std::int64_t t);
  // "HH:MM", with "00" for hours of zero or less.
  static std::string calculateTimeToClockStr(int hours, int min);
};
