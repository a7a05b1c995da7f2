#pragma once
// The window's audio device (SDL): mixes the engine's sounds (AudioMixer, fed by AudioFollower
// from the world's audio log) on SDL's audio thread. Without a device (none on the machine, or
// SDL's dummy driver) the game runs silent, told once in the log.

#include <SDL.h>

#include <mutex>

#include "frontend/audio_follower.h"
#include "frontend/audio_mixer.h"

namespace frontend {

class AudioOutput {
 public:
  static constexpr int kSampleRate = 48000;

  AudioOutput() : follower_(kSampleRate) {}
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the device; false (and silence) without one. Entries already in the world's log are
  // not played.
  bool open(const plat::World& world);
  // Once a frame: applies the log's new entries.
  void update(const plat::World& world);
  bool isOpen() const { return device_ != 0; }

 private:
  static void callback(void* self, Uint8* stream, int bytes);

  AudioFollower follower_;
  AudioMixer mixer_;
  std::mutex lock_;
  SDL_AudioDeviceID device_ = 0;
  bool sdlStarted_ = false;
};

}  // namespace frontend
