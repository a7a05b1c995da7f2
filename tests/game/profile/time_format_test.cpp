/*
 * Pins the exact duration and clock texts, down to the two spaces after a unit. Duration texts
 * leave out units that are zero, and a negative duration gives an empty text.
 */
#include "game/profile/time_format.h"

#include <gtest/gtest.h>

TEST(TimeFormat, DurationTexts) {
  constexpr std::int64_t kHour = 3600, kDay = 86400;
  struct Case {
    std::int64_t t;
    // When false, seconds show only below one hour: 125 gives "2 m  5 s  ", while 3661 loses its
    // last second.
    bool showSec;
    const char* text;
  } cases[] = {
      {0, false, ""},
      {59, false, "59 s  "},
      {kHour, false, "1 h  "},
      {kHour + 61, false, "1 h  1 m  "},  // the second is dropped once there is an hour
      {kHour + 61, true, "1 h  1 m  1 s  "},
      {kDay + kHour + 61, true, "1 D  1 h  1 m  1 s  "},
      {kDay + 1, false, "1 D  "},
      {125, false, "2 m  5 s  "},
      {-30, true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeFormat::calculateTimeToStr(c.t, c.showSec), c.text) << c.t;
}

TEST(TimeFormat, TwoUnitTexts) {
  EXPECT_EQ(TimeFormat::calculateTimeToStrTwoDigits(86400 + 3600 + 60, false), "1 D  1 h  ");
  // With true the number counts hours: 25 is one day and one hour.
  EXPECT_EQ(TimeFormat::calculateTimeToStrTwoDigits(25, true), "1 D  1 h  ");
  EXPECT_EQ(TimeFormat::calculateTimeToStrTwoDigits(3600 + 120 + 5, false), "1 h  2 m  ");
  EXPECT_EQ(TimeFormat::calculateTimeToStrTwoDigits(59, false), "");
}

TEST(TimeFormat, ClockTexts) {
  EXPECT_EQ(TimeFormat::calculateTimeToClockStr(3725), "02:05");  // hours are not shown
  EXPECT_EQ(TimeFormat::calculateTimeToClockStr(59), "00:59");
  EXPECT_EQ(TimeFormat::calculateTimeToClockStr(0), "00:00");
  EXPECT_EQ(TimeFormat::calculateTimeToClockStr(0, 5), "00:05");
  // The two-argument form prints its parts directly, with a negative first part shown as 00.
  EXPECT_EQ(TimeFormat::calculateTimeToClockStr(-3, 5), "00:05");
  EXPECT_EQ(TimeFormat::calculateTimeToClockStr(13, 0), "13:00");
}
