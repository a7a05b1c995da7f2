#pragma once
// The window's sound: voices playing decoded sounds for the engine's audio sources, mixed into
// stereo frames for the audio device. A source plays one clip of its own at a time (a new play
// replaces it) and any number of one-shots over it; stopping a source ends all of its sounds;
// a muted source keeps playing silently (and so do its later sounds until it is unmuted). The
// listener's volume and pause apply to everything. Sources are known by their objects' names.
//
// Not thread-safe: the audio device's thread and the game's share it under the output's lock.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/sound.h"

namespace frontend {

class AudioMixer {
 public:
  static constexpr std::size_t kMaxVoices = 32;  // beyond it the oldest one-shot makes room

  void play(std::string_view source, std::shared_ptr<const Sound> sound, float volume, bool loop);
  void playOneShot(std::string_view source, std::shared_ptr<const Sound> sound, float volume);
  void stop(std::string_view source);
  void setMuted(std::string_view source, bool muted);

  float gain = 1;       // the listener's volume
  bool paused = false;  // silent, and voices hold their place

  // Writes `frames` stereo frames (left, right) to `out`.
  void mix(float* out, std::size_t frames);

  std::size_t voiceCount() const { return voices_.size(); }
  // Whether the source has a sound playing (its own clip or a one-shot).
  bool playing(std::string_view source) const;

 private:
  struct Voice {
    std::string source;
    std::shared_ptr<const Sound> sound;
    std::size_t frame = 0;
    float volume = 1;
    bool loop = false;
    bool own = false;  // the source's clip, not a one-shot
  };
  void add(Voice voice);
  bool muted(std::string_view source) const;

  std::vector<Voice> voices_;
  std::vector<std::string> muted_;
};

}  // namespace frontend
