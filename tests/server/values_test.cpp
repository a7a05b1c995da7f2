// Value rules of request fields: numbers, flags, dates, names, form decoding, levels.
#include <gtest/gtest.h>

#include "server/access_keys.h"
#include "server/form.h"
#include "server/game_server.h"
#include "server/values.h"

namespace server {
namespace {

// Results are compared as optionals, so a text read as zero and a rejected text can't be confused:
// "0" must hold 0, while "" must hold nothing.
TEST(Values, Int32) {
  struct C {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // A minus sign and leading zeros are accepted, but the whole text must be the number: a plus
  // sign, a space on either side, or trailing letters reject it. The range is checked at both
  // ends, one step past each limit.
  for (const C& c : std::vector<C>{{"0", 0},
                                   {"-0", 0},
                                   {"007", 7},
                                   {"2147483647", INT32_MAX},
                                   {"-2147483648", INT32_MIN},
                                   {"2147483648", std::nullopt},
                                   {"-2147483649", std::nullopt},
                                   {"12345678901", std::nullopt},
                                   {"+5", std::nullopt},
                                   {" 5", std::nullopt},
                                   {"5 ", std::nullopt},
                                   {"12x", std::nullopt},
                                   {"", std::nullopt},
                                   {"-", std::nullopt},
                                   {"0x10", std::nullopt},
                                   {"1e3", std::nullopt}}) {
    EXPECT_EQ(parseInt32(c.text), c.value) << c.text;
  }
  // Compared with EXPECT_EQ because an optional holding false still converts to true; a plain
  // truth check could not tell "0" from "1".
  EXPECT_EQ(parseFlag("1"), true);
  EXPECT_EQ(parseFlag("0"), false);
  EXPECT_EQ(parseFlag("true"), std::nullopt);
  EXPECT_EQ(parseFlag(""), std::nullopt);
  // Only the upper-case word stands for 0; other spellings are refused like any text that is no
  // number.
  EXPECT_EQ(parsePartRef("NULL"), 0);
  EXPECT_EQ(parsePartRef("null"), std::nullopt);
  EXPECT_EQ(parsePartRef("17"), 17);
}

TEST(Values, DateTexts) {
  struct C {
    const char* text;
    bool ok;
  };
  // The order is month/day/year, and an empty text passes. Month and day take no leading zero, but
  // the year may: 1/1/0001 and 1/1/1 both pass. 2000 is a leap year since 400 divides it, 1900 is
  // not. Hours run from 1 to 12. The last two rows use a narrow no-break space (U+202F) and a
  // no-break space (U+00A0); their literals are split because a hex escape would otherwise swallow
  // the following "A" or "10".
  for (const C& c : std::vector<C>{{"", true},
                                   {"3/8/2021 10:00:00 AM", true},
                                   {"12/31/9999 11:59:59 PM", true},
                                   {"1/1/0001 12:00:00 AM", true},
                                   {"1/1/1 12:00:00 AM", true},
                                   {"2/29/2024 1:00:00 PM", true},
                                   {"2/29/2023 1:00:00 PM", false},
                                   {"2/29/1900 1:00:00 PM", false},
                                   {"2/29/2000 1:00:00 PM", true},
                                   {"2/30/2021 1:00:00 PM", false},
                                   {"4/31/2021 1:00:00 PM", false},
                                   {"13/1/2021 1:00:00 PM", false},
                                   {"0/1/2021 1:00:00 PM", false},
                                   {"03/8/2021 10:00:00 AM", false},
                                   {"3/08/2021 10:00:00 AM", false},
                                   {"3/8/2021 0:00:00 AM", false},
                                   {"3/8/2021 13:00:00 PM", false},
                                   {"3/8/2021 10:0:00 AM", false},
                                   {"3/8/2021 10:60:00 AM", false},
                                   {"3/8/2021 10:00:00 am", false},
                                   {"3/8/2021 10:00:00  AM", false},
                                   {"3/8/2021 10:00:00AM", false},
                                   {"3/8/0 10:00:00 AM", false},
                                   {"3/8/10000 10:00:00 AM", false},
                                   {"2021-03-08 10:00", false},
                                   {"3/8/2021 10:00:00\xE2\x80\xAF"
                                    "AM",
                                    true},
                                   {"3/8/2021\xC2\xA0"
                                    "10:00:00 AM",
                                    true}}) {
    EXPECT_EQ(isDateText(c.text), c.ok) << c.text;
  }
}

TEST(Values, Names) {
  EXPECT_TRUE(isItemName("Scope4x"));
  // 64 characters is the longest item name; an empty one is refused here but allowed for a bonus
  // name.
  EXPECT_TRUE(isItemName(std::string(64, 'a')));
  EXPECT_FALSE(isItemName(std::string(65, 'a')));
  EXPECT_FALSE(isItemName(""));
  EXPECT_TRUE(isBonusName(""));
  // The last sample is U+0085, a control character that takes two bytes in UTF-8, so a check of
  // single bytes below 0x20 would miss it.
  for (const char* bad : {"a;b", "a$b", "a\nb", "a\x7f", "a\xc2\x85"}) EXPECT_FALSE(isBonusName(bad)) << bad;
  struct C {
    std::string in, out;
  };
  // "$" and ";" become underscores, while control characters are dropped. In the fifth row the cut
  // to 32 characters leaves a space at the end, which goes too, so 31 remain. The last row shows
  // that the limit counts characters, not bytes: the euro sign plus 31 letters is 32 characters
  // but 34 bytes.
  for (const C& c :
       std::vector<C>{{"Ann", "Ann"},
                      {"O'Brien$;\n", "O'Brien__"},
                      {"   ", "Player"},
                      {"a\x1b[31mb", "a[31mb"},
                      {std::string(31, 'x') + " y", std::string(31, 'x')},
                      {"\xe2\x82\xac" + std::string(35, 'x'), "\xe2\x82\xac" + std::string(31, 'x')}}) {
    EXPECT_EQ(sanitizeDisplayName(c.in), c.out) << c.in;
  }
  // "!" is the escape character, so it must itself be doubled; the outer percent signs are the
  // only wildcards left.
  EXPECT_EQ(likeContains("50%_off!"), "%50!%!_off!!%");
  // Only ASCII letters are folded; the two bytes of the accented capital stay as they are.
  EXPECT_EQ(foldName("AbC\xc3\x89"), "abc\xc3\x89");
  EXPECT_EQ(guestNumber("gh42"), 42);
  EXPECT_EQ(guestNumber("gh"), std::nullopt);
  EXPECT_EQ(guestNumber("gh1234567890"), 1234567890);
  EXPECT_EQ(guestNumber("gh9223372036854775807"), INT64_MAX);
  EXPECT_EQ(guestNumber("gh9223372036854775808"), std::nullopt);
  EXPECT_EQ(guestNumber("gh99999999999999999999"), std::nullopt);
  EXPECT_EQ(guestNumber("gh-1"), std::nullopt);
  EXPECT_EQ(guestNumber("gh1x"), std::nullopt);
  EXPECT_EQ(guestNumber("Gh1"), std::nullopt);
  // The shape test ignores the range: this name has no usable number, as checked above, yet still
  // counts as guest-shaped.
  EXPECT_TRUE(hasGuestShape("gh9223372036854775808"));
  EXPECT_FALSE(hasGuestShape("gh1x"));
}

TEST(Values, Utf8) {
  // One sample for each encoded length, from one to four bytes, besides the empty text.
  for (const char* ok : {"", "abc", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"})
    EXPECT_TRUE(isValidUtf8(ok));
  // In order: a lead byte without its continuation, an overlong slash, a surrogate, a code point
  // above U+10FFFF, a byte UTF-8 never uses, and a lone continuation byte.
  for (const char* bad : {"\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "\x80"}) {
    EXPECT_FALSE(isValidUtf8(bad)) << bad;
  }
}

TEST(Values, Levels) {
  struct C {
    std::int64_t xp;
    int level;
  };
  // The upper bounds double: 300, 600, 1200, 2400. Level 23 would end at 300 * 2^22 = 1258291200,
  // so INT32_MAX falls in level 24. Negative points stay at level 1.
  for (const C& c : std::vector<C>{
           {-5, 1}, {0, 1}, {300, 1}, {301, 2}, {600, 2}, {601, 3}, {1200, 3}, {2400, 4}, {INT32_MAX, 24}}) {
    EXPECT_EQ(levelFromXp(c.xp), c.level) << c.xp;
  }
}

TEST(Form, Decoding) {
  // Fields are split before percent-decoding, so the escaped "&" and "=" in the last field remain
  // part of its value.
  auto f = decodeForm("a=1&b=x+y%20z&c=&d&e=%24%3B%26%3D");
  ASSERT_TRUE(f);
  EXPECT_EQ(*f->find("a"), "1");
  EXPECT_EQ(*f->find("b"), "x y z");
  EXPECT_EQ(*f->find("c"), "");
  EXPECT_EQ(*f->find("d"), "");
  EXPECT_EQ(*f->find("e"), "$;&=");
  // An absent field gives a null pointer, unlike "c" and "d", which are present but empty.
  EXPECT_EQ(f->find("z"), nullptr);
  // Broken escapes, a repeated name, and escapes that decode to invalid UTF-8 each reject the
  // whole form.
  for (const char* bad : {"a=%ZZ", "a=%2", "a=%", "a=1&a=2", "a=%C3", "a=%FF", "%ZZ=1"}) {
    EXPECT_FALSE(decodeForm(bad)) << bad;
  }
  EXPECT_EQ(*decodeForm("k=" + encodeFormValue("x&type=3 +%"))->find("k"), "x&type=3 +%");
  EXPECT_TRUE(isFormContentType("application/x-www-form-urlencoded"));
  EXPECT_TRUE(isFormContentType("Application/X-WWW-Form-Urlencoded; charset=UTF-8"));
  EXPECT_FALSE(isFormContentType("multipart/form-data; boundary=x"));
  EXPECT_FALSE(isFormContentType(""));
}

TEST(Paths, Endpoint) {
  EXPECT_EQ(endpointPath("/"), "/GetData.php");
  EXPECT_EQ(endpointPath("game"), "/game/GetData.php");
  EXPECT_EQ(endpointPath("//game//"), "/game/GetData.php");
  EXPECT_EQ(collapseSlashes("//game///GetData.php"), "/game/GetData.php");
  EXPECT_TRUE(isLoopbackHost("127.0.0.1"));
  EXPECT_TRUE(isLoopbackHost("::1"));
  EXPECT_FALSE(isLoopbackHost("0.0.0.0"));
}

TEST(AccessKeys, Rules) {
  std::string reason;
  std::string key = AccessKeys::generate();
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"),
            std::string::npos);
  EXPECT_NE(AccessKeys::generate(), key);
  EXPECT_FALSE(AccessKeys::fromList({"short"}, &reason));
  // This key has the full 64 characters, so its length can't be why it is refused; the newline is.
  EXPECT_FALSE(AccessKeys::fromList({std::string(63, 'a') + "\n"}, &reason));
  EXPECT_FALSE(AccessKeys::fromList({}, &reason));
  std::string other(64, 'b');
  auto keys = AccessKeys::fromList({key, other}, &reason);
  ASSERT_TRUE(keys);
  EXPECT_TRUE(keys->accepts(key));
  EXPECT_TRUE(keys->accepts(other));
  // Near misses: one character too many, one too few, and a change in the last character only. The
  // conditional picks a replacement that is sure to differ from the real one.
  for (const std::string& wrong : {std::string(), key + " ", key.substr(0, 63), std::string(64, 'c'),
                                   key.substr(0, 63) + (key[63] == 'x' ? "y" : "x")}) {
    EXPECT_FALSE(keys->accepts(wrong)) << wrong;
  }
}

}  // namespace
}  // namespace server
