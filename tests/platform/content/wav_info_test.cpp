// WAV headers the content loader reads for a clip's length: good files of each understood
// encoding and layout, and each kind of broken or unsupported file with its reason.

#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/wav_info.h"
#include "temp_folder.h"
#include "wav_bytes.h"

using namespace plat;
using namespace content_test;

namespace {
// Pairs the bytes of a file with the format and length readWavInfo must report for it. A frame is
// one sample for each channel, so seconds is frames divided by rate, whatever the number of
// channels.
struct GoodCase {
  const char* what;
  std::string bytes;
  int channels, rate, bits;
  std::uint64_t frames;
  float seconds;
};

// A "fmt " body of the extensible form around the plain format tag `subTag`.
std::string extensible(int subTag, int channels, std::uint32_t rate, int bits, int cbSize = 22) {
  // The rest of the sub-format GUID {xxxxxxxx-0000-0010-8000-00AA00389B71}, NULs included.
  const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  // The usual 16 bytes are followed by 24 more. The default cbSize of 22 counts what comes after
  // itself: 2 for the valid bits, 4 for the channel mask and 16 for the GUID, whose first two
  // bytes are subTag. Mask 4 is the front centre speaker and 3 is front left and right.
  return fmtBody(0xFFFE, channels, rate, bits) + le16(std::uint32_t(cbSize)) + le16(std::uint32_t(bits)) +
         le32(channels == 1 ? 4 : 3) + le16(std::uint32_t(subTag)) + guidTail;
}

// Filler for chunk bodies; these tests depend on the number of bytes, not on their values.
std::string samples(std::size_t bytes) { return std::string(bytes, '\x01'); }

// Frames are the data bytes divided by channels times the sample's size in bytes. For 24-bit mono,
// 4500 bytes / 3 give 1500 frames, which at 1000 a second last 1.5 s. A remainder is dropped: 11
// bytes of 16-bit mono make 5 frames. The stereo row with a block size of 2 still divides by 4, so
// 320 bytes are 80 frames. The 12-bit row reports 16, the size of the container.
const GoodCase kGood[] = {
    {"16-bit mono", pcm16Mono(22050, 11025), 1, 22050, 16, 11025, 0.5f},
    {"8-bit stereo", riffWave(chunk("fmt ", fmtBody(1, 2, 8000, 8)) + chunk("data", samples(2 * 2000))), 2,
     8000, 8, 2000, 0.25f},
    {"24-bit mono", riffWave(chunk("fmt ", fmtBody(1, 1, 1000, 24)) + chunk("data", samples(3 * 1500))), 1,
     1000, 24, 1500, 1.5f},
    {"32-bit float stereo",
     riffWave(chunk("fmt ", fmtBody(3, 2, 4000, 32)) + chunk("data", samples(8 * 1000))), 2, 4000, 32, 1000,
     0.25f},
    {"extensible PCM", riffWave(chunk("fmt ", extensible(1, 1, 8000, 16)) + chunk("data", samples(2 * 8000))),
     1, 8000, 16, 8000, 1},
    {"unknown chunks of odd size skipped with their pad byte",
     riffWave(chunk("LIST", samples(7)) + chunk("fmt ", fmtBody(1, 1, 100, 8)) + chunk("junk", samples(3)) +
              chunk("data", samples(50))),
     1, 100, 8, 50, 0.5f},
    {"a longer fmt chunk (with cbSize)",
     riffWave(chunk("fmt ", fmtBody(1, 1, 100, 8) + le16(0)) + chunk("data", samples(25))), 1, 100, 8, 25,
     0.25f},
    {"odd-sized data at the end without its pad byte",
     riffWave(chunk("fmt ", fmtBody(1, 1, 10, 8)) + "data" + le32(5) + samples(5)), 1, 10, 8, 5, 0.5f},
    {"a part frame at the end is not counted",
     riffWave(chunk("fmt ", fmtBody(1, 1, 10, 16)) + chunk("data", samples(11))), 1, 10, 16, 5, 0.5f},
    {"chunks after the data",
     riffWave(chunk("fmt ", fmtBody(1, 1, 10, 8)) + chunk("data", samples(10)) + chunk("cue ", samples(4))),
     1, 10, 8, 10, 1},
    {"no samples", riffWave(chunk("fmt ", fmtBody(1, 1, 10, 8)) + chunk("data", "")), 1, 10, 8, 0, 0},
    {"12-bit samples in their 16-bit containers",
     riffWave(chunk("fmt ", fmtBody(1, 1, 8000, 12, 2)) + chunk("data", samples(2 * 800))), 1, 8000, 16, 800,
     0.1f},
    {"a block size that does not match: frames are channels times the sample size",
     riffWave(chunk("fmt ", fmtBody(1, 2, 8000, 16, 2)) + chunk("data", samples(4 * 80))), 2, 8000, 16, 80,
     0.01f},
    {"a RIFF size larger than the file",
     "RIFF" + le32(0xFFFFFFF0u) + "WAVE" + chunk("fmt ", fmtBody(1, 1, 10, 8)) + chunk("data", samples(10)),
     1, 10, 8, 10, 1},
};

// Files the library cannot read give its reason after "broken or unknown sound file"; the checks of
// our own (the encodings the game plays, a data chunk cut short) give theirs in full.
struct BadCase {
  const char* what;
  std::string bytes;
  std::string error;  // the reason, or how it starts when it ends in "("
};

// A valid format chunk, so that a row using it fails for what surrounds it. These strings must
// stay above kBad: globals in one file are initialised in the order they are defined, and its rows
// copy them.
const std::string kFmt16 = chunk("fmt ", fmtBody(1, 1, 8000, 16));
// The open bracket at the end makes the test compare only the start, since the library's own
// wording follows it.
const std::string kUnread = "broken or unknown sound file (";
const std::string kCutShort = "broken WAV file (data chunk runs past the end of the file)";
const std::string kNotPlayed =
    "unsupported WAV encoding (PCM of 8, 16, 24 or 32 bits or 32-bit float are played)";

// Rows vary in which check refuses them. ADPCM is turned down by the library, while 64-bit float
// gets past it and is refused by the list of encodings the game plays. A data chunk that claims
// 1000 bytes but has 10 gets the cut short message; another chunk running past the end gets the
// library's. The RIFF size from riffWave always fits the bytes given, so it is not the fault in
// the rows that use it.
const BadCase kBad[] = {
    {"empty file", "", kUnread},
    {"text", "hello, this is not a sound", kUnread},
    {"RIFF of another kind", "RIFF" + le32(4) + "AVI ", kUnread},
    {"big-endian RIFX", "RIFX" + le32(4) + "WAVE", kUnread},
    {"only the RIFF header", "RIFF" + le32(4) + "WAVE", kUnread},
    {"no fmt chunk", riffWave(chunk("data", samples(4))), kUnread},
    {"data before fmt (the library wants the format first)",
     riffWave(chunk("data", samples(200)) + chunk("fmt ", fmtBody(1, 1, 100, 16))), kUnread},
    {"no data chunk", riffWave(kFmt16 + chunk("LIST", samples(4))), kUnread},
    {"a cut chunk header", riffWave(kFmt16 + "da"), kUnread},
    {"data runs past the end (a file cut short)", riffWave(kFmt16 + "data" + le32(1000) + samples(10)),
     kCutShort},
    {"a huge data size", riffWave(kFmt16 + "data" + le32(0xFFFFFFFFu) + samples(10)), kCutShort},
    {"an unknown chunk runs past the end", riffWave("LIST" + le32(0x7FFFFFFFu) + kFmt16), kUnread},
    {"fmt chunk too short",
     riffWave(chunk("fmt ", fmtBody(1, 1, 8000, 16).substr(0, 14)) + chunk("data", "")), kUnread},
    {"compressed (ADPCM)", riffWave(chunk("fmt ", fmtBody(2, 1, 8000, 4, 256)) + chunk("data", samples(256))),
     kUnread},
    {"64-bit float", riffWave(chunk("fmt ", fmtBody(3, 1, 8000, 64)) + chunk("data", samples(64))),
     kNotPlayed},
    {"extensible around a compressed format",
     riffWave(chunk("fmt ", extensible(2, 1, 8000, 16)) + chunk("data", "")), kUnread},
    {"extensible too short",
     riffWave(chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 16) + le16(0)) + chunk("data", "")), kUnread},
    {"no channels", riffWave(chunk("fmt ", fmtBody(1, 0, 8000, 16, 2)) + chunk("data", "")), kUnread},
    {"rate 0", riffWave(chunk("fmt ", fmtBody(1, 1, 0, 16)) + chunk("data", "")), kUnread},
};
}  // namespace

TEST(WavInfo, GoodFilesGiveTheirFormatAndLength) {
  for (const GoodCase& c : kGood) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, so a file from the row before can't be read by mistake.
    TempFolder folder;
    folder.write("a.wav", c.bytes);
    std::string error;
    auto info = readWavInfo(folder.path() / "a.wav", error);
    // Ends the test at the first file that is refused, because the lines below dereference info.
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->bitsPerSample, c.bits);
    EXPECT_EQ(info->frames, c.frames);
    EXPECT_FLOAT_EQ(info->seconds, c.seconds);
  }
}

TEST(WavInfo, BadFilesGiveTheirReason) {
  for (const BadCase& c : kBad) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.write("a.wav", c.bytes);
    std::string error;
    EXPECT_FALSE(readWavInfo(folder.path() / "a.wav", error));
    // For these rows at least two characters must follow the bracket, a reason and its closing
    // bracket, so an empty reason "()" would fail.
    if (c.error.ends_with("(")) {
      EXPECT_TRUE(error.starts_with(c.error) && error.size() > c.error.size() + 1) << error;
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
  std::string error;
  // A file that can't be opened has its own message, distinct from that of an empty file, which
  // opens but is not a sound.
  EXPECT_FALSE(readWavInfo("/no/such/file.wav", error));
  EXPECT_EQ(error, "cannot be read");
}

TEST(WavInfo, ContentClipsTakeTheirLengthAndABadOneNamesItsFile) {
  {
    TempFolder folder;
    // 22050 * 3 / 2 is 33075 frames, which at 22050 a second last 1.5 s.
    folder.write("audio/Rifle/Shot.wav", pcm16Mono(22050, 22050 * 3 / 2));
    World world;
    // A clip's name is its path below "audio/" without the extension. The clip is used within this
    // block, while the world and the folder still exist.
    const AudioClip* clip = Content::load(world, folder.path()).findAudioClip("Rifle/Shot");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    EXPECT_EQ(clip->file(), (folder.path() / "audio/Rifle/Shot.wav").string());
  }
  // Both files get the same bytes, a WAV without a data chunk. The .ogg one is still refused for
  // its file type, so the extension decides before the contents are considered.
  const std::pair<std::string, std::string> kBadFiles[] = {
      {"audio/Shot.wav", "audio/Shot.wav: broken or unknown sound file ("},
      {"audio/Shot.ogg", "audio/Shot.ogg: unsupported audio file (audio clips are WAV files)"},
  };
  for (auto& [file, message] : kBadFiles) {
    SCOPED_TRACE(file);
    TempFolder folder;
    folder.write(file, riffWave(kFmt16));
    World world;
    try {
      Content::load(world, folder.path());
      // Records the failure without leaving the function, as FAIL() would, so the second file is
      // tested too.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
      // The error names the file relative to the content folder, not by its full path in the
      // temporary directory.
      EXPECT_EQ(e.file(), file);
    }
    // A load that throws must leave the world with no content attached, rather than a partly
    // filled one.
    EXPECT_EQ(Content::of(world), nullptr);
  }
}
