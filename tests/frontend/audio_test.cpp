// Sound for the window without an audio device: WAV clips decoded for the output, and the
// engine's audio log (play, one-shot, stop, mute, listener volume and pause) turned into what the
// mixer plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "frontend/audio_follower.h"
#include "frontend/audio_mixer.h"
#include "frontend/sound.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content.h"
#include "platform/content/wav_info.h"

using namespace plat;

namespace {

constexpr int kRate = 48000;

// A mono 16-bit WAV file holding `frames` samples of `value` (-1..1).
void writeWav(const std::filesystem::path& path, int rate, int frames, float value) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&f](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&f](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t data = std::uint32_t(frames) * 2;
  f.write("RIFF", 4);
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(std::uint32_t(rate));
  u32(std::uint32_t(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  auto sample = std::int16_t(value * 32768.f);
  for (int i = 0; i < frames; ++i) f.write(reinterpret_cast<const char*>(&sample), 2);
}

struct AudioTest : testing::Test {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sniper-audio-" + std::to_string(::getpid()));
  World world;
  Scene& scene = world.createScene("Test");
  frontend::AudioMixer mixer;
  frontend::AudioFollower follower{kRate};
  std::vector<float> out;

  void SetUp() override {
    std::filesystem::create_directories(folder / "audio");
    writeWav(folder / "audio" / "Tense.wav", kRate, 100, 0.5f);
    writeWav(folder / "audio" / "Shot.wav", kRate, 50, 0.25f);
    // Outside audio/: the content folder holds only WAV files it could read.
    std::ofstream(folder / "Wind.ogg") << "OggS, but not really";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Applies the log and mixes `frames` frames; the left channel.
  std::vector<float> play(std::size_t frames) {
    follower.update(world, mixer);
    out.assign(frames * 2, -9);
    mixer.mix(out.data(), frames);
    std::vector<float> left;
    for (std::size_t i = 0; i < frames; ++i) {
      EXPECT_EQ(out[i * 2], out[i * 2 + 1]);  // a mono clip in both ears
      left.push_back(out[i * 2]);
    }
    return left;
  }
  static bool all(const std::vector<float>& s, float value) {
    for (float v : s)
      if (std::fabs(v - value) > 1e-4f) return false;
    return true;
  }
};

}  // namespace

TEST_F(AudioTest, WavFilesDecodeToStereoAtTheOutputsRate) {
  std::string error;
  auto tense = frontend::loadWav((folder / "audio" / "Tense.wav").string(), kRate, error);
  ASSERT_NE(tense, nullptr) << error;
  EXPECT_EQ(tense->frames(), 100u);
  EXPECT_EQ(tense->samples.size(), 200u);
  for (float s : tense->samples) EXPECT_FLOAT_EQ(s, 0.5f);

  writeWav(folder / "slow.wav", 8000, 80, 0.5f);  // 10 ms at 8 kHz
  auto slow = frontend::loadWav((folder / "slow.wav").string(), kRate, error);
  ASSERT_NE(slow, nullptr) << error;
  EXPECT_NEAR(double(slow->frames()), 480, 16);

  EXPECT_EQ(frontend::loadWav((folder / "Wind.ogg").string(), kRate, error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(frontend::loadWav((folder / "none.wav").string(), kRate, error), nullptr);
}

// The game's own sounds: each decodes for the output at the length the content loader gives its
// clip, and is not silence.
TEST(ShippedSounds, EveryClipDecodesAtItsLengthAndIsHeard) {
  std::filesystem::path audio = std::filesystem::path(SNIPER_REPO_CONTENT) / "audio";
  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(audio)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::string error;
    auto info = plat::readWavInfo(entry.path(), error);
    ASSERT_TRUE(info) << error;
    auto sound = frontend::loadWav(entry.path().string(), kRate, error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_NEAR(double(sound->frames()), double(info->seconds) * kRate, 16);
    float loudest = 0;
    for (float v : sound->samples) loudest = std::max(loudest, std::fabs(v));
    EXPECT_GT(loudest, 0.1f);
    EXPECT_LE(loudest, 1.f);
    ++clips;
  }
  EXPECT_GE(clips, 10);
}

TEST_F(AudioTest, APlayingSourceIsHeardAtItsVolumeUntilItsClipEnds) {
  AudioClip tense("Tense", 100.f / kRate, (folder / "audio" / "Tense.wav").string());
  GameObject& radio = world.createObjectIn(scene, "Radio");
  auto& source = radio.addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  source.setClip(&tense);
  source.setVolume(0.5f);
  source.play();
  std::vector<float> first = play(60);
  EXPECT_TRUE(all(first, 0.25f));
  std::vector<float> rest = play(60);  // 40 frames left of the clip, then silence
  EXPECT_TRUE(all({rest.begin(), rest.begin() + 40}, 0.25f));
  EXPECT_TRUE(all({rest.begin() + 40, rest.end()}, 0));
  EXPECT_EQ(mixer.voiceCount(), 0u);

  source.setLoop(true);
  source.play();
  EXPECT_TRUE(all(play(250), 0.25f));  // round and round
  source.setMute(true);
  EXPECT_TRUE(all(play(10), 0));
  EXPECT_TRUE(mixer.playing("Radio"));  // silent, not stopped
  source.setMute(false);
  EXPECT_TRUE(all(play(10), 0.25f));
  AudioListener::setVolume(0.5f);
  EXPECT_TRUE(all(play(10), 0.125f));
  AudioListener::setPause(true);
  EXPECT_TRUE(all(play(10), 0));
  AudioListener::setPause(false);
  AudioListener::setVolume(1);
  source.stop();
  EXPECT_TRUE(all(play(10), 0));
  EXPECT_FALSE(mixer.playing("Radio"));
}

TEST_F(AudioTest, OneShotsComeFromTheContentAndMixOverTheSourcesClip) {
  Content& content = Content::load(world, folder);
  AudioClip tense("Tense", 1, (folder / "audio" / "Tense.wav").string());
  GameObject& rifle = world.createObjectIn(scene, "Rifle");
  auto& source = rifle.addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  source.setClip(&tense);
  source.setLoop(true);
  source.play();
  follower.skipPast(world);  // asked for before the window opened: not played late
  EXPECT_TRUE(all(play(10), 0));

  source.play();
  source.playOneShot(*content.findAudioClip("Shot"), 2);  // 0.25 at twice the volume
  std::vector<float> both = play(60);
  EXPECT_TRUE(all({both.begin(), both.begin() + 50}, 1.f));
  EXPECT_TRUE(all({both.begin() + 50, both.end()}, 0.5f));
  // A clip that cannot be decoded is skipped; the rest plays on.
  AudioClip wind("Wind", 1, (folder / "Wind.ogg").string());
  auto& radio = world.createObjectIn(scene, "Radio").addComponent<AudioSource>();
  radio.setPlayOnAwake(false);
  radio.setClip(&wind);
  radio.play();
  EXPECT_TRUE(all(play(10), 0.5f));
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST_F(AudioTest, ASourceMutedBeforeTheWindowOpenedStaysSilent) {
  AudioClip tense("Tense", 1, (folder / "audio" / "Tense.wav").string());
  GameObject& quiet = world.createObjectIn(scene, "Quiet");
  auto& source = quiet.addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  source.setClip(&tense);
  source.setMute(true);
  follower.skipPast(world);
  source.play();
  EXPECT_TRUE(all(play(10), 0));
  EXPECT_TRUE(mixer.playing("Quiet"));
  source.setMute(false);
  EXPECT_TRUE(all(play(10), 0.5f));
}
