/*
 * These tests pin down the text format of a recorded run: a version line, header lines, "run", one
 * line for each entry and a closing end line. RecordingWriter writes it in that order, and
 * readRecording or readRecordingFile turn it back into a Recording or throw a RecordingError with
 * the reason. Words are separated by blanks, so escapeWord has to hide blanks and line breaks
 * inside a word. An entry's frame isn't written out: it follows from the number of f lines up to
 * that point.
 */
#include "platform/app/recording_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace plat::app {
namespace {

TEST(RecordingFile, WordsSurviveEscapingWhateverTheyHold) {
  // The word made of a backslash and an e looks like an escape itself and must come back as those
  // two characters. The control characters are built with an explicit length of 2.
  for (std::string word : {std::string(""), std::string("plain"), std::string("two words"),
                           std::string("a\\b"), std::string("line\nfeed\r\ttab"), std::string("\x01\x7f", 2),
                           std::string("\\e"), std::string("1$2;3")}) {
    std::string escaped = escapeWord(word);
    EXPECT_EQ(escaped.find_first_of(" \n\r\t"), std::string::npos) << escaped;
    EXPECT_EQ(unescapeWord(escaped), word) << escaped;
  }
}

TEST(RecordingFile, WhatIsWrittenReadsBackWithEachEntryInItsFrame) {
  std::string path = testing::TempDir() + "recording_round_trip.rec";
  RecordingHeader header;
  // The largest 64-bit value, which a signed or floating-point reading would spoil.
  header.seed = 18446744073709551615ull;
  header.frameTime = 1.f / 60;
  header.options = {"--scene", "Mountain", "--offer", "killTarget:Frank Lee"};
  header.keyProblem = "no key file";
  header.zoneMinutes = -300;
  header.files = {{"play.vesk", "{\"a\": 1}\nsecond line"}};
  {
    // The block destroys the writer, and with it closes the file, before the file is read.
    RecordingWriter w(path, header);
    w.entry('s', {"tap **/StartScreen(Clone)/PlayButton"});
    w.frame(0.016f);
    w.entry('c', {"1766717939123456"});
    w.frame(0.5f);
    w.entry('a', {"1", "0", "200", "1$2;", ""});
    w.end({1, 0x0123456789abcdefull, true});
  }
  Recording r = readRecordingFile(path);
  EXPECT_EQ(r.header.seed, header.seed);
  EXPECT_EQ(r.header.frameTime, header.frameTime);
  EXPECT_EQ(r.header.options, header.options);
  EXPECT_FALSE(r.header.hadKey);
  EXPECT_EQ(r.header.keyProblem, "no key file");
  EXPECT_EQ(r.header.zoneMinutes, -300);
  EXPECT_EQ(r.header.files, header.files);
  ASSERT_EQ(r.entries.size(), 5u);
  // An f line opens its frame and already carries the new number, while what follows belongs to
  // that frame: s comes before the first f and gets 0, c comes after it and gets 1, a follows the
  // second and gets 2.
  const std::pair<char, int> kindsAndFrames[] = {{'s', 0}, {'f', 1}, {'c', 1}, {'f', 2}, {'a', 2}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r.entries[i].kind, kindsAndFrames[i].first);
    EXPECT_EQ(r.entries[i].frame, kindsAndFrames[i].second);
  }
  EXPECT_EQ(r.entries[0].words, std::vector<std::string>{"tap **/StartScreen(Clone)/PlayButton"});
  EXPECT_EQ(r.entries[3].words, std::vector<std::string>{"0.5"});
  // The empty last word must survive: dropping it would leave four words instead of five.
  EXPECT_EQ(r.entries[4].words, (std::vector<std::string>{"1", "0", "200", "1$2;", ""}));
  EXPECT_EQ(r.end.exitCode, 1);
  EXPECT_EQ(r.end.hash, 0x0123456789abcdefull);
  EXPECT_TRUE(r.end.worldOnly);
}

// The screen's size and the player's answers, whose words may hold blanks (a typed name).
TEST(RecordingFile, ScreenSizesAndPlayerAnswersReadBackWordForWord) {
  std::string path = testing::TempDir() + "recording_answers.rec";
  const std::vector<std::string> answer{"gameservices", "success", "Ann Lee", "desktop-0123"};
  const std::vector<std::string> screen{"1280", "720", "0", "40", "1280", "640"};
  {
    RecordingWriter w(path, RecordingHeader{});
    w.entry('w', screen);
    w.frame(0.016f);
    w.entry('q', answer);
    w.entry('q', std::vector<std::string>{"advert", "skip"});
    w.end({0, 1, true});
  }
  Recording r = readRecordingFile(path);
  EXPECT_EQ(r.version, kRecordingVersion);
  // The w, the f and the two q entries; the end line is kept apart in Recording::end and isn't
  // counted.
  ASSERT_EQ(r.entries.size(), 4u);
  EXPECT_EQ(r.entries[0].kind, 'w');
  EXPECT_EQ(r.entries[0].frame, 0);
  EXPECT_EQ(r.entries[0].words, screen);
  EXPECT_EQ(r.entries[2].kind, 'q');
  EXPECT_EQ(r.entries[2].frame, 1);
  // Four words, not five: the blank inside the typed name must not split it.
  EXPECT_EQ(r.entries[2].words, answer);
  EXPECT_EQ(r.entries[3].words, (std::vector<std::string>{"advert", "skip"}));
}

// A recording of the first format reads as it always did.
TEST(RecordingFile, ARecordingOfTheFirstFormatStillReads) {
  std::istringstream in("sniper-recording 1\nseed 4\nrun\nf 0.016\ni 0 0 1 2 \\e\nend 0 0000000000000001\n");
  Recording r = readRecording(in);
  EXPECT_EQ(r.version, 1);
  EXPECT_EQ(r.header.seed, 4u);
  ASSERT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.entries[1].kind, 'i');
}

TEST(RecordingFile, AFileThatIsNotAWholeRecordingOfThisFormatIsRefusedWithItsReason) {
  const std::string good = "sniper-recording 1\nseed 1\nrun\nf 0.016\n";
  struct Case {
    std::string text;
    std::string reason;
  };
  // A recording that was cut off must not pass as a shorter run, so the end line is required, and
  // so is a whole last line: "f 0.0" without its line break is refused. The q and w entries belong
  // to format 2 only, so a file that claims format 1 can't hold them. The hash of the end line
  // needs all of its 16 digits, which is why "12" fails.
  const Case cases[] = {
      {"", "the file is empty"},
      {"{\"format\": \"scene/1\"}\n", "not a sniper recording"},
      {"sniper-recording 3\nseed 1\nrun\nend 0 0000000000000000\n",
       "recording format 3: this build reads formats 1 to 2"},
      {"sniper-recording 0\nseed 1\nrun\nend 0 0000000000000000\n",
       "recording format 0: this build reads formats 1 to 2"},
      {"sniper-recording 1\nseed 1\n", "its header never ends"},
      {"sniper-recording 1\nrun\nend 0 0000000000000000\n", "line 2: the header has no seed"},
      {good, "cut short: it stops after frame 1 without its end line"},
      {good + "f 0.0", "line 5: a bad frame line"},
      {good + "q 1\n", "line 5: \"q\" is not an entry of this format"},  // format 1 has no answers
      {good + "w 1 2\n", "line 5: \"w\" is not an entry of this format"},
      {"sniper-recording 2\nseed 1\nrun\nz 1\n", "line 4: \"z\" is not an entry of this format"},
      {good + "s bad\\q\n", "line 5: an unknown escape \\q"},
      {good + "c 12\\x4\n", "line 5: a bad \\x escape"},
      {good + "end 0 12\n", "line 5: a bad end line"},
      {good + "end 0 0000000000000000 log\n", "line 5: a bad end line"},
      {good + "end 0 0000000000000000\nf 0.016\n", "line 6: something follows the end line"},
      {"sniper-recording 1\nseed 1\nkey maybe\nrun\n", "line 3: \"key\" is not a header line"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    try {
      readRecording(in);
      ADD_FAILURE() << "read: " << c.text;
    } catch (const RecordingError& e) {
      // Looks for the reason inside the message, so other text around it doesn't matter.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << e.what() << "\nwanted: " << c.reason;
    }
  }
}

TEST(RecordingFile, AFileThatCannotBeReadOrWrittenSaysWhich) {
  EXPECT_THROW(readRecordingFile(testing::TempDir() + "no-such-recording.rec"), RecordingError);
  // The writer doesn't create missing folders. It fails on construction, before a run has been
  // played whose recording would be lost.
  EXPECT_THROW(RecordingWriter(testing::TempDir() + "no-such-folder/x.rec", RecordingHeader{}),
               RecordingError);
}

}  // namespace
}  // namespace plat::app
