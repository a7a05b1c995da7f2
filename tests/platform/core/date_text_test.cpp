/*
 * Checks the general date text in both directions: a table of times is formatted and its text
 * parsed back to the same time. Shorter, 24-hour and malformed texts then go to the parser alone.
 */
#include "platform/core/date_text.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace std::chrono;

namespace {
TimePoint at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return TimePoint(sys_days{year{y} / month{mo} / day{d}}) + hours{h} + minutes{mi} + seconds{s};
}
}  // namespace

TEST(DateText, FormatsTheGeneralForm) {
  struct Case {
    TimePoint t;
    const char* text;
  };
  // Hour 16 reads as 4 PM, while hours 0 and 12 both read as 12 and differ only in AM or PM.
  // Nothing but minutes and seconds is padded.
  const Case cases[] = {
      {at(2021, 3, 7, 16, 5, 9), "3/7/2021 4:05:09 PM"},
      {at(2021, 12, 31, 0, 0, 0), "12/31/2021 12:00:00 AM"},
      {at(2020, 2, 29, 12, 30, 0), "2/29/2020 12:30:00 PM"},
      {at(1, 1, 1, 0, 0, 0), "1/1/1 12:00:00 AM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatGeneralDateTime(c.t), c.text);
    EXPECT_EQ(parseGeneralDateTime(c.text), c.t) << c.text;
  }
  // Fractions of a second are dropped from the text.
  EXPECT_EQ(formatGeneralDateTime(at(2021, 3, 7, 16, 5, 9) + milliseconds(999)), "3/7/2021 4:05:09 PM");
}

TEST(DateText, ParsesOnlyRealDates) {
  EXPECT_EQ(parseGeneralDateTime("3/7/2021"), at(2021, 3, 7, 0, 0, 0));
  EXPECT_EQ(parseGeneralDateTime("3/7/2021 16:05:09"), at(2021, 3, 7, 16, 5, 9));
  // A well-formed text is still refused if its date does not exist, its hour clashes with PM, or
  // text is left over.
  for (const char* bad :
       {"", "garbage", "2/30/2021 1:00:00 PM", "13/1/2021 1:00:00 PM", "3/7/2021 13:00:00 PM",
        "3/7/2021 4:61:00 PM", "3/7/2021 4:05:09 XM", "3/7 4:05:09 PM", "3/7/2021 4:05:09 PM x"})
    EXPECT_FALSE(parseGeneralDateTime(bad)) << bad;
}
