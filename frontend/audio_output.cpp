/*
 * Opens the audio device and feeds it from the mixer: update applies the world's new events on the
 * game's side, and the callback pulls mixed frames on SDL's audio thread, both under lock_.
 * Without a device, update does nothing.
 */
#include "frontend/audio_output.h"

#include "platform/core/log.h"

namespace frontend {

AudioOutput::~AudioOutput() {
  // Closed first, so that no callback runs while the mixer and the lock are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  std::lock_guard<std::mutex> hold(out->lock_);
  // Bytes to stereo frames: 8192 bytes / (4 * 2) = 1024.
  out->mixer_.mix(reinterpret_cast<float*>(stream), std::size_t(bytes) / (sizeof(float) * Sound::kChannels));
}

bool AudioOutput::open(const plat::World& world) {
  follower_.skipPast(world);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    plat::Log::info(std::string("no sound: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  SDL_AudioSpec want{}, got{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Sound::kChannels;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  // Allowing no changes makes SDL convert for the hardware, so the callback can rely on the
  // requested format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!device_) {
    plat::Log::info(std::string("no sound: ") + SDL_GetError());
    return false;
  }
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::update(const plat::World& world) {
  if (!device_) return;
  std::lock_guard<std::mutex> hold(lock_);
  follower_.update(world, mixer_);
}

}  // namespace frontend
