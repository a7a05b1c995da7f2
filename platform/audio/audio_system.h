#pragma once
// The world's audio: the listener's volume and pause switch, and the log of what sources were
// asked to do (play, stop, one-shot, mute). Tests read the log ("the tense sound plays once
// 0.9 s later"); the desktop front end follows it to play real sound, picking up new entries by
// their sequence numbers. The log keeps the latest entries up to a limit.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world.h"

namespace plat {

enum class AudioEventKind { Play, Stop, OneShot, Mute, Unmute };

struct AudioEvent {
  std::uint64_t sequence = 0;
  double time = 0;     // game clock
  std::string source;  // the source's object name
  std::string clip;    // "" when the source has no clip
  AudioEventKind kind = AudioEventKind::Play;
  float volume = 1;
};

class AudioSystem : public WorldSystem {
 public:
  static constexpr std::size_t kDefaultLogLimit = 4096;

  static AudioSystem& of(World& world);

  void record(AudioEvent event);
  const std::deque<AudioEvent>& events() const { return events_; }
  // Entries with that kind (and clip, unless empty), oldest first.
  std::vector<AudioEvent> find(AudioEventKind kind, std::string_view clip = {}) const;
  void clearLog() { events_.clear(); }
  void setLogLimit(std::size_t limit);
  std::uint64_t nextSequence() const { return nextSequence_; }

  float listenerVolume = 1;
  bool paused = false;

 private:
  std::deque<AudioEvent> events_;
  std::size_t limit_ = kDefaultLogLimit;
  std::uint64_t nextSequence_ = 1;
};

}  // namespace plat
