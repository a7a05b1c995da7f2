#pragma once
// Turns the world's audio log into the mixer's sounds: each frame the entries not seen yet are
// applied in order (play, one-shot, stop, mute, unmute), and the listener's volume and pause are
// copied. A clip is found on the source that played it (which also tells whether it loops), else
// in the world's content by name; its file is decoded once and kept. Clips without a playable
// file (no file, not WAV, unreadable) are skipped with one log line each.
//
// Entries the log dropped before they were seen are lost (the log keeps thousands: a frame never
// makes that many).

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "frontend/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"

namespace frontend {

class AudioFollower {
 public:
  explicit AudioFollower(int sampleRate) : sampleRate_(sampleRate) {}

  // Starts after the entries already in the log: sounds asked for before the window opened are
  // not played late.
  void skipPast(const plat::World& world);
  void update(const plat::World& world, AudioMixer& mixer);

 private:
  struct Clip {
    std::shared_ptr<const Sound> sound;
    bool loop = false;
    const bool* muted = nullptr;  // the source's own switch, when the source was found
  };
  Clip clipFor(const plat::World& world, const plat::AudioEvent& event);
  std::shared_ptr<const Sound> decode(const std::string& clip, const std::string& file);

  int sampleRate_;
  std::uint64_t next_ = 1;  // the first sequence number not applied yet
  std::map<std::string, std::shared_ptr<const Sound>, std::less<>> sounds_;  // by file; null: unplayable
};

}  // namespace frontend
