/*
 * Covers small helpers: a fixed-capacity integer list, angle and scroll bar arithmetic, name
 * trimming, and the splitting and parsing of text fields. The helpers are independent of each
 * other, so each test stands alone. In the list -1 means "no value", while the number parser
 * reports bad text by throwing FormatError.
 */
#include <gtest/gtest.h>

#include "game/profile/find.h"
#include "game/profile/format_error.h"
#include "game/profile/my_math.h"
#include "game/profile/spesel_list.h"
#include "game/profile/text_fields.h"

TEST(speselList, AddRemovePrint) {
  speselList list(2);
  EXPECT_EQ(list.getSize(), 0);
  EXPECT_EQ(list.getValue(0), -1);
  EXPECT_EQ(list.printPoints(), "");
  list.Add(4);
  list.Add(7);
  list.Add(9);  // full: ignored
  EXPECT_EQ(list.getSize(), 2);
  EXPECT_TRUE(list.findItem(7));
  EXPECT_FALSE(list.findItem(9));
  // Removal returns the value it took out and moves later values down, so 7 is now at index 0 and
  // a slot is free for the later Add(3).
  EXPECT_EQ(list.findItemAndRemove(4), 4);
  EXPECT_EQ(list.getValue(0), 7);
  EXPECT_EQ(list.getValue(1), -1);
  EXPECT_EQ(list.getSize(), 1);
  EXPECT_EQ(list.printPoints(), "7, ");
  // The printed text, trailing separator included, is also kept in points.
  EXPECT_EQ(list.points, "7, ");
  EXPECT_EQ(list.findItemAndRemove(4), -1);
  list.Add(3);
  EXPECT_EQ(list.printPoints(), "7, 3, ");
}

TEST(speselList, RemovingKeepsOrderOfLaterValues) {
  speselList list(4);
  for (int v : {1, 2, 3, 2}) list.Add(v);
  // Only the first 2 goes: 1, 2, 3, 2 becomes 1, 3, 2.
  EXPECT_EQ(list.findItemAndRemove(2), 2);
  EXPECT_EQ(list.printPoints(), "1, 3, 2, ");
  EXPECT_EQ(list.getValue(3), -1);
}

// Angles run counter-clockwise from the x axis in degrees. z plays no part, as the row with z = 5
// shows, and the zero vector gives 0.
TEST(myMath, AngleOfVector) {
  struct Case {
    plat::Vec3 dir;
    float deg;
  } cases[] = {{{1, 0, 0}, 0},    {{0, 1, 0}, 90}, {{-1, 0, 0}, 180}, {{0, -1, 0}, 270},
               {{1, -1, 5}, 315}, {{0, 0, 0}, 0},  {{1, 1, 0}, 45}};
  for (const auto& c : cases) {
    EXPECT_NEAR(myMath::GetAngleFromVectorFloat(c.dir), c.deg, 1e-4f);
    EXPECT_EQ(UtilsClass::GetAngleFromVectorFloat(c.dir), myMath::GetAngleFromVectorFloat(c.dir));
  }
  // The raw angle is a tiny negative number, and adding 360 to it rounds to exactly 360 in float.
  // The result must still stay below 360.
  float tiny = myMath::GetAngleFromVectorFloat({1, -1e-30f, 0});
  EXPECT_GE(tiny, 0.f);
  EXPECT_LT(tiny, 360.f);
  EXPECT_FLOAT_EQ(myMath::CaclulatePosOfItemOnScrollBar(10, 3), 0.7f);
}

TEST(find, NameWithoutBracket) {
  EXPECT_EQ(find::getNameWithoutBracket("Rifle(Clone)"), "Rifle");
  EXPECT_EQ(find::getNameWithoutBracket("Rifle"), "Rifle");
  // Everything from the bracket on is dropped, even when nothing remains, unlike
  // Formater::RemoveBrackes.
  EXPECT_EQ(find::getNameWithoutBracket("(x)"), "");
}

TEST(textFields, SplitAndNumbers) {
  EXPECT_EQ(textFields::split("", '$'), std::vector<std::string>{""});
  // Empty pieces are kept, so three separators always yield four pieces and field positions do not
  // shift.
  EXPECT_EQ(textFields::split("a$$b$", '$'), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(textFields::parseInt32("-12"), -12);
  EXPECT_EQ(textFields::parseInt32("2147483647"), 2147483647);
  // The whole text must be a number that fits: a leading space, a trailing letter, a lone sign and
  // one more than the 32-bit maximum all throw.
  for (const char* bad : {"", "1.5", "NULL", " 1", "2147483648", "12a", "+"})
    EXPECT_THROW(textFields::parseInt32(bad), FormatError) << bad;
  EXPECT_EQ(textFields::safeText("a$b;c"), "a_b_c");
  EXPECT_TRUE(textFields::readBool("1"));
  EXPECT_FALSE(textFields::readBool("true"));
  EXPECT_FALSE(textFields::readBool("01"));
}
