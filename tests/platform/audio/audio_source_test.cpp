/*
 * Runs audio sources in a small world and checks what they report and what the world's audio log
 * recorded. Sound is judged through game time: a test starts a clip, steps the world in 0.1 s
 * frames, then reads isPlaying() or the event log. The fixture owns the world, one scene and three
 * clips whose lengths drive the arithmetic in the tests. The later tests build their own worlds,
 * because they are about systems made mid-loop, listener settings and the component registry.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/register.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"

using namespace plat;

namespace {

constexpr float kDt = 0.1f;

class AudioTest : public testing::Test {
 protected:
  // The clip and the play-on-awake flag are set before attach(), because attaching to a live
  // object can start the sound at once: PlayOnAwakeStartsWithTheObjectAndDisablingStops expects
  // isPlaying() with no step in between. The cast only restores the concrete type.
  AudioSource& makeSource(std::string name, AudioClip* clip = nullptr, bool playOnAwake = false) {
    auto& o = world.createObjectIn(scene, std::move(name));
    auto s = std::make_unique<AudioSource>();
    s->setClip(clip);
    s->setPlayOnAwake(playOnAwake);
    return static_cast<AudioSource&>(o.attach(std::move(s)));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  // The view is const, so a test that changes the system, such as the log limit one, calls
  // AudioSystem::of itself.
  const AudioSystem& audio() { return AudioSystem::of(world); }

  World world;
  // Initialised from world, so it must stay declared after it.
  Scene& scene = world.createScene("Test");
  AudioClip shot{"Shot", 0.35f};
  AudioClip music{"Music", 1.f};
  AudioClip tense{"Tense", 2.f};
};

TEST_F(AudioTest, IsPlayingTurnsFalseAfterTheClipLengthInGameTime) {
  AudioSource& s = makeSource("Gun", &shot);
  step();
  EXPECT_FALSE(s.isPlaying());
  s.play();  // at t = 0.1, lasts until 0.45
  EXPECT_TRUE(s.isPlaying());
  step(3);  // 0.4
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.3f, 1e-5f);
  step();  // 0.5
  EXPECT_FALSE(s.isPlaying());
  // The game clock decides: paused, the clip does not run out.
  s.play();
  world.clock().scale = 0;
  // At scale 0 these ten frames add no game time, though unscaled they would be 1 s, far past the
  // 0.35 s clip.
  step(10);
  EXPECT_TRUE(s.isPlaying());
  world.clock().scale = 1;
  step(4);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PitchLoopAndStop) {
  AudioSource& s = makeSource("Radio", &music);
  s.setPitch(2);
  s.play();
  // Four frames at pitch 2 use 0.8 s of the 1 s clip, so it is still playing.
  step(4);
  EXPECT_TRUE(s.isPlaying());
  step(2);  // 0.6 s at pitch 2 is past the 1 s clip
  EXPECT_FALSE(s.isPlaying());
  s.setPitch(1);
  s.setLoop(true);
  s.play();
  // 2.5 s is two and a half passes of the clip, so only looping can keep it playing.
  step(25);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  s.stop();  // stopping a stopped source logs nothing
  // The single entry comes from the looped play. The first play ran out by itself, and that logs
  // no Stop.
  EXPECT_EQ(audio().find(AudioEventKind::Stop).size(), 1u);
  AudioSource& silent = makeSource("Silent");
  silent.play();
  EXPECT_FALSE(silent.isPlaying());
  EXPECT_EQ(audio().find(AudioEventKind::Play, "").size(), 2u);
}

TEST_F(AudioTest, TheLogRecordsTimeSourceClipAndKind) {
  AudioSource& s = makeSource("Hud", &music);
  step(2);
  s.play();
  s.playOneShot(shot, 0.5f);
  step();
  s.setMute(true);
  s.setMute(true);  // no change, no entry
  s.setMute(false);
  s.stop();
  const auto& log = audio().events();
  ASSERT_EQ(log.size(), 5u);
  struct Row {
    double time;
    const char* clip;
    AudioEventKind kind;
  };
  const Row expected[] = {{0.2, "Music", AudioEventKind::Play},
                          {0.2, "Shot", AudioEventKind::OneShot},
                          {0.3, "Music", AudioEventKind::Mute},
                          {0.3, "Music", AudioEventKind::Unmute},
                          {0.3, "Music", AudioEventKind::Stop}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(log[i].time, expected[i].time, 1e-6);
    EXPECT_EQ(log[i].source, "Hud");
    EXPECT_EQ(log[i].clip, expected[i].clip);
    EXPECT_EQ(log[i].kind, expected[i].kind);
    // Sequence numbers start at 1, not 0.
    EXPECT_EQ(log[i].sequence, i + 1);
  }
  EXPECT_FLOAT_EQ(log[1].volume, 0.5f);
}

TEST_F(AudioTest, AOneShotFromARoutinePlaysOnceAtItsTime) {
  AudioSource& s = makeSource("Runner", &music);
  // The source and clip are parameters, not captures: a coroutine keeps its parameters in its own
  // frame, while captures would stay in the lambda object.
  auto routine = [](AudioSource& src, AudioClip& clip) -> Routine {
    co_await waitSeconds(0.9f);
    src.playOneShot(clip);
  };
  step();
  s.startRoutine(routine(s, tense));
  // Runs on to 1.6 s, well past the due time of 1.0 s, so a second playing would show up in the
  // count.
  step(15);
  auto plays = audio().find(AudioEventKind::OneShot, "Tense");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NEAR(plays[0].time, 1.0, 1e-6);  // started at 0.1, 0.9 s later
  EXPECT_FALSE(s.isPlaying());            // one-shots leave the source's own clip alone
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDisablingStops) {
  AudioSource& s = makeSource("Ambience", &music, true);
  EXPECT_TRUE(s.isPlaying());
  s.object().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio().find(AudioEventKind::Stop, "Music").size(), 1u);
  s.object().setActive(true);
  EXPECT_TRUE(s.isPlaying());
  // One Play came from attaching the source and one from switching the object back on.
  EXPECT_EQ(audio().find(AudioEventKind::Play, "Music").size(), 2u);
}

TEST_F(AudioTest, MutedSourcesKeepPlaying) {
  AudioSource& s = makeSource("Music", &music);
  s.setLoop(true);
  s.play();
  s.setMute(true);
  step(3);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_TRUE(s.mute());
}

TEST_F(AudioTest, UnloadingDataKeepsTheClipAndThePlayReloadsIt) {
  AudioSource& s = makeSource("Gun", &shot);
  shot.unloadAudioData();
  EXPECT_FALSE(shot.isDataLoaded());
  EXPECT_EQ(s.clip(), &shot);
  EXPECT_FLOAT_EQ(s.clip()->length(), 0.35f);
  s.play();
  EXPECT_TRUE(shot.isDataLoaded());
  // The second clip is unloaded through unloadData() and reloaded by playOneShot(), so both unload
  // calls and both ways of playing are covered.
  tense.unloadData();
  s.playOneShot(tense);
  EXPECT_TRUE(tense.isDataLoaded());
}

TEST_F(AudioTest, TheLogKeepsTheLatestEntriesUpToItsLimit) {
  AudioSource& s = makeSource("Spam", &shot);
  AudioSystem::of(world).setLogLimit(3);
  for (int i = 0; i < 5; ++i) s.playOneShot(shot);
  const auto& log = audio().events();
  ASSERT_EQ(log.size(), 3u);
  // Five one-shots take numbers 1 to 5. The limit of 3 drops 1 and 2, and the numbering carries on
  // to 6 instead of restarting.
  EXPECT_EQ(log.front().sequence, 3u);
  EXPECT_EQ(audio().nextSequence(), 6u);
}

// A system whose hook plays a sound: the world gets its audio system in the middle of the
// systems loop, which must not disturb the loop.
class SoundCue : public WorldSystem {
 public:
  explicit SoundCue(Ref<AudioSource> source) : source_(source) {}
  void afterRoutines(float) override {
    if (source_) source_->playOneShot(*source_->clip());
  }

 private:
  Ref<AudioSource> source_;
};

TEST(AudioSystem, CanBeMadeWhileAnotherSystemRuns) {
  World world;
  auto& scene = world.createScene("Test");
  AudioClip click("Click", 0.1f);
  auto& s = world.createObjectIn(scene, "Cue").addComponent<AudioSource>();
  s.setClip(&click);
  s.setPlayOnAwake(false);
  world.addSystem<SoundCue>(&s);
  struct Idle : WorldSystem {
    int calls = 0;
    void afterRoutines(float) override { ++calls; }
  };
  auto& idle = world.addSystem<Idle>();  // runs after the cue, in the loop the cue grows
  for (int i = 0; i < 3; ++i) world.step(kDt);
  ASSERT_NE(world.system<AudioSystem>(), nullptr);
  EXPECT_EQ(world.system<AudioSystem>()->events().size(), 3u);
  // One call per step: the loop neither skipped Idle nor ran it twice when the audio system was
  // added.
  EXPECT_EQ(idle.calls, 3);
}

TEST(AudioListener, VolumeAndPausePerWorld) {
  World world;
  AudioListener::setVolume(2);
  // A volume of 2 reads back as 1, the upper limit.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  AudioListener::setVolume(0.25f);
  AudioListener::setPause(true);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  EXPECT_TRUE(AudioListener::pause());
  World other;
  // The static calls name no world. Once other exists they no longer give the pause set before it.
  EXPECT_FALSE(AudioListener::pause());
}

TEST(AudioRegistry, ComponentsByContentName) {
  ComponentRegistry registry;
  registerAudioComponents(registry);
  EXPECT_EQ(registry.create("AudioSource")->typeName(), "AudioSource");
  EXPECT_EQ(registry.create("AudioListener")->typeName(), "AudioListener");
}

}  // namespace
