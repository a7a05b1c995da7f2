#pragma once
// An audio source: plays its clip (looping or once) and one-shot clips over it. isPlaying() covers
// the source's own clip: it turns false once the clip's length has passed on the game clock
// (divided by the pitch), and never for a looping clip until stop(). One-shots do not change it.
// Muting silences without stopping. Disabling the source or its object stops its clip.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/component.h"

namespace plat {

class AudioSource : public ComponentT<AudioSource> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";

  // Clips are shared assets; fields hold them as const like every asset field.
  const AudioClip* clip() const { return clip_; }
  void setClip(const AudioClip* clip) { clip_ = clip; }
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = mathf::clamp01(v); }
  float pitch() const { return pitch_; }
  void setPitch(float p) { pitch_ = p; }
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool mute() const { return mute_; }
  void setMute(bool mute);

  // From the start of the clip; nothing without a clip.
  void play();
  void stop();
  bool isPlaying() const;
  // Seconds into the clip (wrapped for a looping clip); 0 when not playing.
  float time() const;
  void playOneShot(const AudioClip& clip, float volumeScale = 1);

  void onEnable() override;
  void onDisable() override;
  void visitFields(FieldVisitor& v) override {
    v("clip", clip_)("volume", volume_)("pitch", pitch_)("loop", loop_)("mute", mute_)("playOnAwake",
                                                                                       playOnAwake_);
  }

 private:
  void record(AudioEventKind kind, const AudioClip* clip, float volume);
  double now() const;

  const AudioClip* clip_ = nullptr;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  double startTime_ = 0;
};

// The ears of the scene. Headless it only carries the world's listener volume and pause switch.
class AudioListener : public ComponentT<AudioListener> {
 public:
  static constexpr std::string_view kTypeName = "AudioListener";
  static float volume();
  static void setVolume(float v);
  static bool pause();
  static void setPause(bool paused);
};

}  // namespace plat
