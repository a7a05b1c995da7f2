/*
 * Pins down how a player's saved record behaves in memory and as text. Data keeps graphics and
 * difficulty as plain integers, GameSettings keeps them as enums, and toSettings and fromHub carry
 * values between the two. dataFileFormat::write turns a Data into text, and read gives back an
 * optional that is empty when the text is not a complete record of the expected format. Most
 * format tests send a record through write and then read, so they check the pair together.
 */
#include "game/profile/data_file_format.h"

#include <gtest/gtest.h>

TEST(Data, DefaultsAndSettings) {
  Data d;
  EXPECT_FALSE(d.playerName.has_value());
  EXPECT_TRUE(d.music);
  EXPECT_TRUE(d.sound);
  EXPECT_TRUE(d.notifications);
  EXPECT_EQ(d.graphicSetings, 3);
  EXPECT_EQ(d.gameDifficulty, 0);
  EXPECT_EQ(d.sensitivity, 160);
  EXPECT_TRUE(d.zoomSlider);
  EXPECT_EQ(d.dailyMissions, "");

  // Data accepts these out-of-range numbers as they are. They are mapped only inside toSettings,
  // where graphics 7 becomes VeryLow and difficulty 5 becomes Easy.
  d.graphicSetings = 7;
  d.gameDifficulty = 5;
  GameSettings s = d.toSettings();
  EXPECT_EQ(s.graphicSetings, GameSettings::graphicSet::VeryLow);
  EXPECT_EQ(s.gameDifficulty, GameSettings::gameDiffic::Easy);
  EXPECT_TRUE(s.useZoomSlider);
}

// GraphicSetingsToInt is overloaded: the static form takes an integer and returns the enum, while
// the member form without arguments returns the integer for the current setting.
TEST(GameSettings, Conversions) {
  struct Case {
    int i;
    GameSettings::graphicSet g;
    GameSettings::gameDiffic d;
  } cases[] = {{-1, GameSettings::graphicSet::VeryLow, GameSettings::gameDiffic::Easy},
               {0, GameSettings::graphicSet::VeryLow, GameSettings::gameDiffic::Easy},
               {1, GameSettings::graphicSet::Low, GameSettings::gameDiffic::Normal},
               {2, GameSettings::graphicSet::Midium, GameSettings::gameDiffic::Hard},
               {3, GameSettings::graphicSet::Heigh, GameSettings::gameDiffic::Easy},
               {7, GameSettings::graphicSet::VeryLow, GameSettings::gameDiffic::Easy}};
  // The value 3 separates the two ranges: it is a valid graphics level, Heigh, but lies past the
  // last difficulty, so it falls back to Easy.
  for (const auto& c : cases) {
    EXPECT_EQ(GameSettings::GraphicSetingsToInt(c.i), c.g) << c.i;
    EXPECT_EQ(GameSettings::DifficultySetingsToInt(c.i), c.d) << c.i;
  }
  GameSettings s;
  EXPECT_EQ(s.GraphicSetingsToInt(), 0);
  s.graphicSetings = GameSettings::graphicSet::Midium;
  EXPECT_EQ(s.GraphicSetingsToInt(), 2);
}

// sound is left untouched on the hub side and must arrive as false, although a fresh Data starts
// with true. This shows that fromHub copies the hub's value and doesn't keep Data's own default.
TEST(Data, FromHub) {
  GameSettings s;
  s.music = true;
  s.graphicSetings = GameSettings::graphicSet::Low;
  s.gameDifficulty = GameSettings::gameDiffic::Hard;
  s.sensitivity = 90;
  s.useZoomSlider = false;
  Data d = Data::fromHub(std::string("Ann"), s, "daily");
  EXPECT_EQ(d.playerName, "Ann");
  EXPECT_TRUE(d.music);
  EXPECT_FALSE(d.sound);
  EXPECT_EQ(d.graphicSetings, 1);
  EXPECT_EQ(d.gameDifficulty, 2);
  EXPECT_EQ(d.sensitivity, 90);
  EXPECT_FALSE(d.zoomSlider);
  EXPECT_EQ(d.dailyMissions, "daily");
}

// The values stress the text form: quotes, a two-byte UTF-8 character, a newline, separators and
// the largest 32-bit integer. Graphics -7 must return unchanged, because reading does not check
// the range of settings.
TEST(dataFileFormat, RoundTripOfAllNineFields) {
  Data d;
  d.playerName = "gh41 \"quoted\" \xc3\xa9";
  d.music = false;
  d.sound = true;
  d.notifications = false;
  d.graphicSetings = -7;
  d.gameDifficulty = 2;
  d.sensitivity = 2147483647;
  d.zoomSlider = false;
  d.dailyMissions = "1$2$3;4$5$6\nline";
  auto back = dataFileFormat::read(dataFileFormat::write(d));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, d);
}

// A missing name and an empty name are different states, so the text has to encode them
// differently.
TEST(dataFileFormat, AbsentAndEmptyNamesStayDistinct) {
  Data absent;
  Data empty;
  empty.playerName = "";
  auto a = dataFileFormat::read(dataFileFormat::write(absent));
  auto e = dataFileFormat::read(dataFileFormat::write(empty));
  ASSERT_TRUE(a && e);
  EXPECT_FALSE(a->playerName.has_value());
  ASSERT_TRUE(e->playerName.has_value());
  EXPECT_EQ(*e->playerName, "");
}

TEST(dataFileFormat, ForeignGarbageOrTruncatedTextsReadAsNoData) {
  // The valid text is used twice: cut in half it must be refused, and whole it must be accepted at
  // the end, which shows that read does not simply reject everything.
  std::string good = dataFileFormat::write(Data{});
  std::vector<std::string> bad = {
      "",
      "garbage",
      "\x00\x01\x02",
      good.substr(0, good.size() / 2),
      "[1,2,3]",
      R"({"format":"other/1"})",
      // a field of the wrong type
      R"({"format":"play.vesk/1","playerName":null,"music":1,"sound":true,"notifications":true,"graphicSetings":3,"gameDifficulty":0,"sensitivity":160,"zoomSlider":true,"dailyMissions":""})",
      // an extra field
      R"({"format":"play.vesk/1","playerName":null,"music":true,"sound":true,"notifications":true,"graphicSetings":3,"gameDifficulty":0,"sensitivity":160,"zoomSlider":true,"dailyMissions":"","x":1})",
      // a missing field
      R"({"format":"play.vesk/1","playerName":null,"music":true,"sound":true,"notifications":true,"graphicSetings":3,"gameDifficulty":0,"sensitivity":160,"zoomSlider":true})",
      // a number outside 32 bits
      R"({"format":"play.vesk/1","playerName":null,"music":true,"sound":true,"notifications":true,"graphicSetings":3,"gameDifficulty":0,"sensitivity":4294967296,"zoomSlider":true,"dailyMissions":""})",
      R"({"format":"play.vesk/1","playerName":5,"music":true,"sound":true,"notifications":true,"graphicSetings":3,"gameDifficulty":0,"sensitivity":1.5,"zoomSlider":true,"dailyMissions":""})",
  };
  for (const auto& text : bad) EXPECT_FALSE(dataFileFormat::read(text).has_value()) << text;
  EXPECT_TRUE(dataFileFormat::read(good).has_value());
}

TEST(dataFileFormat, NameThatIsNotUtf8IsStoredReplaced) {
  Data d;
  // The literal is split because a hex escape takes every hex digit that follows, so an unbroken
  // "\xffb" would swallow the b.
  d.playerName = std::string(
      "a\xff"
      "b");
  auto back = dataFileFormat::read(dataFileFormat::write(d));
  ASSERT_TRUE(back.has_value());
  // The lone 0xff byte comes back as U+FFFD, whose UTF-8 form is ef bf bd, while its neighbours a
  // and b survive.
  EXPECT_EQ(*back->playerName,
            "a\xef\xbf\xbd"
            "b");
}
