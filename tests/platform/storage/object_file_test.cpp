/*
 * Checks saving records as JSON and loading them back. A record lists its fields in visitFields(),
 * which both directions use, and its kTypeName is stored beside the fields and must match on
 * loading. A load yields either a complete record or nothing: absent fields keep their defaults
 * and unknown ones are skipped, but one value of the wrong kind rejects the file. The tests
 * compare whole records or inspect the stored JSON, with hand-written files for the cases that
 * saving cannot produce.
 */
#include "platform/storage/object_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "temp_folder.h"

using namespace plat;
using Json = nlohmann::ordered_json;

namespace {

enum class Difficulty { Easy, Normal, Hard };
// The one-byte underlying type gives stored values a range of 0 to 255, which the malformed files
// below step over on both sides.
enum Quality : unsigned char { VeryLow, Low, Medium, High };

// Has no kTypeName because it is stored inside another record; the tag belongs to the outermost
// one.
struct Weapon {
  std::string name;
  int level = 1;
  std::vector<int> upgrades;
  template <class V>
  void visitFields(V& v) {
    v("name", name);
    v("level", level);
    v("upgrades", upgrades);
  }
  // Compares all members, so a field missing from visitFields() would fail a round trip as soon as
  // its value differs from the default.
  bool operator==(const Weapon&) const = default;
};

// Holds one field of each kind the format has to carry. Several defaults are not zero or empty, so
// a field that was reset instead of left alone is noticed.
struct Profile {
  static constexpr std::string_view kTypeName = "Profile";
  bool tutorialDone = false;
  int coins = 10;
  long long playSeconds = 0;
  float sensitivity = 1.5f;
  double rating = 0.25;
  std::string title = "Rookie";
  std::optional<std::string> playerName;
  Difficulty difficulty = Difficulty::Normal;
  Quality quality = Medium;
  // Elements of this vector are proxies and not real bool references, so it needs its own case
  // beside the other lists.
  std::vector<bool> medals;
  std::vector<std::string> tags;
  // Here absence applies to single elements, which must keep their place in the list.
  std::vector<std::optional<std::string>> friends;
  std::vector<std::vector<double>> grid;
  Weapon current;
  std::vector<Weapon> armory;
  template <class V>
  void visitFields(V& v) {
    v("tutorialDone", tutorialDone);
    v("coins", coins);
    v("playSeconds", playSeconds);
    v("sensitivity", sensitivity);
    v("rating", rating);
    v("title", title);
    v("playerName", playerName);
    v("difficulty", difficulty);
    v("quality", quality);
    v("medals", medals);
    v("tags", tags);
    v("friends", friends);
    v("grid", grid);
    v("current", current);
    v("armory", armory);
  }
  bool operator==(const Profile&) const = default;
};

// Another record with an overlapping field, to check that the type tag decides.
struct Settings {
  static constexpr std::string_view kTypeName = "Settings";
  int coins = 0;
  template <class V>
  void visitFields(V& v) {
    v("coins", coins);
  }
};

// Two versions of one stored record.
struct SaveV1 {
  static constexpr std::string_view kTypeName = "Save";
  std::optional<std::string> playerName;
  int level = 0;
  template <class V>
  void visitFields(V& v) {
    v("playerName", playerName);
    v("level", level);
  }
};
struct SaveV2 {
  static constexpr std::string_view kTypeName = "Save";
  std::optional<std::string> playerName;
  int level = 0;
  // The default is a text so that a field missing from the file ("none") differs from one stored
  // as absent (nullopt).
  std::optional<std::string> clan = "none";
  template <class V>
  void visitFields(V& v) {
    v("playerName", playerName);
    // Placed between the two older fields, so reading across versions works by name and not by
    // position.
    v("clan", clan);
    v("level", level);
  }
};

// Each field differs from its default, so a field lost on the way cannot go unnoticed.
Profile filledProfile() {
  Profile p;
  p.tutorialDone = true;
  p.coins = -42;
  // 2 to the power 40 does not fit in 32 bits, so a detour through int would lose it.
  p.playSeconds = 1LL << 40;
  // Neither 0.1 nor 1/3 is exact in binary, so both come back equal only if enough digits are
  // stored.
  p.sensitivity = 0.1f;
  p.rating = 1.0 / 3.0;
  // Quotes, newline and tab need escaping in JSON; the last two bytes are one character in UTF-8.
  p.title = "Sniper \"Elite\"\n\t\xC3\xA9";
  p.playerName = "Ann";
  p.difficulty = Difficulty::Hard;
  p.quality = High;
  p.medals = {true, false, true};
  p.tags = {"a", "", "c d"};
  p.friends = {"Bo", std::nullopt, ""};
  p.grid = {{1.5, -2.25}, {}, {1e300}};
  p.current = {"M24", 3, {1, 2, 3}};
  p.armory = {{"Pistol", 1, {}}, {"Rifle", 5, {7}}};
  return p;
}

class ObjectFile : public ::testing::Test {
 protected:
  // The placeholder keeps failure messages readable when there is no file. It is not JSON, so
  // jsonOf() throws on it.
  std::string textOf(std::string_view file) { return folder.readText(file).value_or("<missing>"); }
  // The ordered JSON type keeps keys as they stand in the file; the default one would sort them
  // and hide a wrong order.
  Json jsonOf(std::string_view file) { return Json::parse(textOf(file)); }

  test::TempFolder tmp;
  DataFolder folder{tmp.path()};
};

}  // namespace

TEST_F(ObjectFile, RoundTripsEveryFieldKind) {
  Profile extremes;
  extremes.coins = INT_MIN;
  extremes.playSeconds = LLONG_MAX;
  extremes.sensitivity = std::numeric_limits<float>::max();
  // JSON has no number for infinity, so the file must hold a substitute that loading turns back.
  extremes.rating = -std::numeric_limits<double>::infinity();
  extremes.grid = {{std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity()}};
  extremes.playerName = "";
  extremes.difficulty = static_cast<Difficulty>(5);  // out-of-range values are kept; the game maps them

  // NaN is left out because it does not equal itself and would fail the comparison below; it has
  // its own test.
  const Profile cases[] = {Profile{}, filledProfile(), extremes};
  for (const auto& original : cases) {
    ASSERT_TRUE(saveObject(folder, "profile.json", original));
    auto loaded = loadObject<Profile>(folder, "profile.json");
    ASSERT_TRUE(loaded) << textOf("profile.json");
    EXPECT_TRUE(*loaded == original) << textOf("profile.json");
  }
}

TEST_F(ObjectFile, StoresTheTypeTagAndFieldsInDeclaredOrder) {
  ASSERT_TRUE(saveObject(folder, "profile.json", filledProfile()));
  Json file = jsonOf("profile.json");
  std::vector<std::string> keys;
  for (const auto& [key, value] : file.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"type", "fields"}));
  EXPECT_EQ(file["type"], "Profile");

  keys.clear();
  for (const auto& [key, value] : file["fields"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"tutorialDone", "coins", "playSeconds", "sensitivity", "rating",
                                            "title", "playerName", "difficulty", "quality", "medals", "tags",
                                            "friends", "grid", "current", "armory"}));
  EXPECT_EQ(file["fields"]["difficulty"], 2);  // enums are their integer value
  EXPECT_EQ(file["fields"]["quality"], 3);
  // The nested record is its bare fields, with no type tag or wrapper.
  EXPECT_EQ(file["fields"]["current"], Json::parse(R"({"name":"M24","level":3,"upgrades":[1,2,3]})"));
}

TEST_F(ObjectFile, KeepsAnAbsentTextApartFromAnEmptyOne) {
  struct Case {
    std::optional<std::string> name;
    Json stored;
  };
  // An absent name is stored as null and not left out, since a missing field would load as the
  // default.
  const Case cases[] = {{std::nullopt, nullptr}, {"", ""}, {"Guest123", "Guest123"}};
  for (const auto& c : cases) {
    SaveV1 save;
    save.playerName = c.name;
    ASSERT_TRUE(saveObject(folder, "play.vesk", save));
    EXPECT_EQ(jsonOf("play.vesk")["fields"]["playerName"], c.stored);
    auto loaded = loadObject<SaveV1>(folder, "play.vesk");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->playerName, c.name);
  }
}

TEST_F(ObjectFile, NotANumberSurvivesTheRoundTrip) {
  Profile p;
  p.sensitivity = std::numeric_limits<float>::quiet_NaN();
  p.rating = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(saveObject(folder, "profile.json", p));
  auto loaded = loadObject<Profile>(folder, "profile.json");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(std::isnan(loaded->sensitivity));
  EXPECT_EQ(loaded->rating, std::numeric_limits<double>::infinity());
}

TEST_F(ObjectFile, AFileOfAnotherTypeReadsAsNothing) {
  Settings settings;
  settings.coins = 99;
  ASSERT_TRUE(saveObject(folder, "play.vesk", settings));
  // Without the tag check this load would succeed: coins is an int in both types, and the other
  // fields of Profile may be missing.
  EXPECT_EQ(loadObject<Profile>(folder, "play.vesk"), std::nullopt);
  EXPECT_TRUE(loadObject<Settings>(folder, "play.vesk"));
}

TEST_F(ObjectFile, MissingOrMalformedFilesReadAsNothing) {
  EXPECT_EQ(loadObject<Profile>(folder, "absent.json"), std::nullopt);
  EXPECT_EQ(loadObject<Profile>(folder, "../escape"), std::nullopt);

  // The first entries are not JSON or lack the outer shape, where the tag is also case-sensitive.
  // The rest hold one bad value each. Numbers are not converted to fit: 3.5 is not cut to 3,
  // 3000000000 exceeds the int maximum of 2147483647, and 300 would wrap to 44 in one byte. Null
  // is refused for title, a plain string, though playerName may be null.
  const char* bad[] = {
      "",
      "{",
      "not json",
      "[]",
      "null",
      "\"Profile\"",
      R"({"type":"Profile"})",
      R"({"fields":{}})",
      R"({"type":5,"fields":{}})",
      R"({"type":"profile","fields":{}})",
      R"({"type":"Profile","fields":[]})",
      R"({"type":"Profile","fields":{"coins":"3"}})",
      R"({"type":"Profile","fields":{"coins":3.5}})",
      R"({"type":"Profile","fields":{"coins":3000000000}})",
      R"({"type":"Profile","fields":{"coins":null}})",
      R"({"type":"Profile","fields":{"quality":300}})",
      R"({"type":"Profile","fields":{"quality":-1}})",
      R"({"type":"Profile","fields":{"tutorialDone":1}})",
      R"({"type":"Profile","fields":{"sensitivity":"fast"}})",
      R"({"type":"Profile","fields":{"title":null}})",
      R"({"type":"Profile","fields":{"playerName":7}})",
      R"({"type":"Profile","fields":{"tags":"a"}})",
      R"({"type":"Profile","fields":{"friends":[1]}})",
      R"({"type":"Profile","fields":{"current":[]}})",
      R"({"type":"Profile","fields":{"armory":[{"level":"x"}]}})",
      R"({"type":"Profile","fields":{}} trailing)",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(folder.writeText("profile.json", text));
    EXPECT_EQ(loadObject<Profile>(folder, "profile.json"), std::nullopt);
  }
}

TEST_F(ObjectFile, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
  // Unknown keys appear beside the tag, among the fields and in the nested record. The whole
  // number 2 is accepted for the double rating, although 3.5 is refused for an int.
  ASSERT_TRUE(folder.writeText("profile.json", R"({
    "type": "Profile", "comment": "written by hand",
    "fields": {"coins": 7, "futureField": {"deep": [1, 2]}, "current": {"level": 9, "extra": true},
               "rating": 2}
  })"));
  auto loaded = loadObject<Profile>(folder, "profile.json");
  ASSERT_TRUE(loaded);
  Profile expected;
  expected.coins = 7;
  expected.rating = 2.0;
  // Defaults also hold inside the nested record: name and upgrades stay as they were while level
  // changes.
  expected.current.level = 9;
  EXPECT_TRUE(*loaded == expected);
}

TEST_F(ObjectFile, FilesStayReadableAcrossVersions) {
  SaveV1 old;
  old.playerName = "Ann";
  old.level = 4;
  ASSERT_TRUE(saveObject(folder, "play.vesk", old));
  // Both versions carry the tag "Save", which is what lets one load the other's file.
  auto newer = loadObject<SaveV2>(folder, "play.vesk");
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->playerName, "Ann");
  EXPECT_EQ(newer->level, 4);
  EXPECT_EQ(newer->clan, "none");  // not in the old file: the default, not "absent"

  newer->clan = std::nullopt;
  newer->level = 5;
  ASSERT_TRUE(saveObject(folder, "play.vesk", *newer));
  // The older version skips clan as an unknown field and still finds level after it.
  auto back = loadObject<SaveV1>(folder, "play.vesk");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->playerName, "Ann");
  EXPECT_EQ(back->level, 5);
  auto again = loadObject<SaveV2>(folder, "play.vesk");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->clan, std::nullopt);  // stored as absent, read as absent
}

TEST_F(ObjectFile, AFailedSaveLeavesTheOldFile) {
  SaveV1 good;
  good.playerName = "Ann";
  ASSERT_TRUE(saveObject(folder, "play.vesk", good));
  const std::string before = textOf("play.vesk");

  SaveV1 unencodable;
  unencodable.playerName = "bad \xFF byte";  // not UTF-8, so it has no JSON text
  // The text is encoded before the file is replaced, so a record that cannot be encoded costs
  // nothing already saved.
  EXPECT_FALSE(saveObject(folder, "play.vesk", unencodable));
  EXPECT_EQ(textOf("play.vesk"), before);

  // This record is valid, so these two saves fail because of the file name alone.
  EXPECT_FALSE(saveObject(folder, "sub/play.vesk", good));
  EXPECT_FALSE(saveObject(folder, "", good));
  EXPECT_EQ(textOf("play.vesk"), before);
}
