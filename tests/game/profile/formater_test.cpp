/*
 * Checks the text helpers for money, slider labels, object names and dates. Most tests run a table
 * of inputs and expected texts, printing the input when a row fails. FormatTime is overloaded in
 * both directions, from time point to text and back, so the date tests feed one form into the
 * other.
 */
#include "game/profile/formater.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/profile/date_time.h"
#include "game/profile/format_error.h"

using namespace std::chrono;

// Groups are counted from the right and the minus sign is not counted as a digit, so -1234 gives
// -1,234. The nine billion row needs more than 32 bits.
TEST(Formater, MoneyGroupsInThrees) {
  struct Case {
    std::int64_t money;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {100000, "100,000"},
               {1200000, "1,200,000"},
               {2147483647, "2,147,483,647"},
               {9000000000, "9,000,000,000"},
               {-1234, "-1,234"}};
  for (const auto& c : cases) EXPECT_EQ(Formater::moneyFormat(c.money), c.text) << c.money;
}

// A comma goes before every second digit from the right, so 123456 becomes 12,34,56. Amounts under
// 100 get no comma and no padding: 5 stays 5.
TEST(Formater, EuroPricesGroupInPairs) {
  struct Case {
    std::int64_t money;
    const char* text;
  } cases[] = {
      {499, "EUR 4,99"}, {2345, "EUR 23,45"}, {99, "EUR 99"}, {5, "EUR 5"}, {123456, "EUR 12,34,56"}};
  for (const auto& c : cases) EXPECT_EQ(Formater::moneyFormatEur(c.money, "EUR"), c.text) << c.money;
}

TEST(Formater, SliderTexts) {
  EXPECT_EQ(Formater::itemSliderFormat(3, 10), "3/10");
  // The suffix follows both numbers, and the last argument decides whether a space precedes it.
  EXPECT_EQ(Formater::itemSliderFormat(3, 10, "s", false), "3s/10s");
  EXPECT_EQ(Formater::itemSliderFormat(3, 10, "s", true), "3 s/10 s");
  EXPECT_FLOAT_EQ(Formater::calculateProcentFrom0to1(3, 4), 0.75f);
  EXPECT_FLOAT_EQ(Formater::calculateProcentFrom0to1(6, 4), 1.5f);  // not clamped
}

// The ending "(Clone)" is seven characters long. "Rifle (1)xyzw" has 13, so cutting seven leaves
// the six of "Rifle " with its space. A name that starts with the bracket stays whole and is not
// emptied.
TEST(Formater, RemoveBrackesDropsTheCloneEnding) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Rifle(Clone)", "Rifle"},
               {"Rifle", "Rifle"},
               {"(Clone)", "(Clone)"},
               {"M(Clone)", "M"},
               // Seven characters go whatever stands in the brackets.
               {"Rifle (1)xyzw", "Rifle "},
               // Too short to lose seven characters: kept as it is rather than failing.
               {"a(b", "a(b"}};
  for (const auto& c : cases) EXPECT_EQ(Formater::RemoveBrackes(c.in), c.out) << c.in;
}

namespace {
plat::TimePoint at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return plat::TimePoint(sys_days{year{y} / month{mo} / day{d}}) + hours{h} + minutes{mi} + seconds{s};
}
}  // namespace

TEST(Formater, DateTimeTextsBothWays) {
  struct Case {
    plat::TimePoint t;
    const char* text;
  } cases[] = {
      {at(2021, 3, 7, 16, 5, 9), "3/7/2021 4:05:09 PM"},
      {at(2021, 3, 7, 0, 0, 0), "3/7/2021 12:00:00 AM"},   // midnight
      {at(2021, 3, 7, 12, 0, 0), "3/7/2021 12:00:00 PM"},  // noon
      {at(2021, 12, 31, 23, 59, 59), "12/31/2021 11:59:59 PM"},
      {at(2024, 2, 29, 1, 2, 3), "2/29/2024 1:02:03 AM"},
      {kMinDateTime, "1/1/1 12:00:00 AM"},
  };
  // Each row is checked both ways. Minutes and seconds have two digits, while month, day and hour
  // have no leading zero; hour 16 becomes 4 PM and hour 0 becomes 12 AM.
  for (const auto& c : cases) {
    EXPECT_EQ(Formater::FormatTime(c.t), c.text);
    EXPECT_EQ(Formater::FormatTime(std::string_view(c.text)), c.t) << c.text;
  }
}

TEST(Formater, DateTimeRoundTripKeepsTheSecond) {
  // The text has no fraction of a second, so the added microseconds must be lost on the way back.
  plat::TimePoint t = at(2023, 7, 14, 9, 30, 15) + microseconds(987654);
  EXPECT_EQ(Formater::FormatTime(Formater::FormatTime(t)), floor<seconds>(t));
}

TEST(Formater, EmptyDateTimeTextIsNotSetAndGarbageFails) {
  EXPECT_EQ(Formater::FormatTime(""), kMinDateTime);
  // The rows fail for different reasons: no date at all, a day February lacks, an hour beyond the
  // 12-hour clock, and a missing year and time.
  for (const char* bad : {"tomorrow", "2/30/2021 1:00:00 PM", "3/7/2021 13:00:00 PM", "3/7"})
    EXPECT_THROW(Formater::FormatTime(bad), FormatError) << bad;
}
