/*
 * Models playback on the game clock without making a sound. play() notes a start time, and
 * isPlaying() and time() work out their results from it when asked, so nothing has to be updated
 * each frame. What a source does is logged through record() in the AudioSystem of its object's
 * world, while the listener's functions act on World::current().
 */
#include "platform/audio/audio_source.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace plat {

double AudioSource::now() const {
  World* w = object().world();
  return w ? w->clock().time : 0;
}

void AudioSource::record(AudioEventKind kind, const AudioClip* clip, float volume) {
  World* w = object().world();
  if (!w) return;
  // The leading 0 is a placeholder; AudioSystem::record() puts in the real sequence number.
  AudioSystem::of(*w).record(
      {0, w->clock().time, object().name(), clip ? clip->name() : std::string(), kind, volume});
}

void AudioSource::setMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  record(mute ? AudioEventKind::Mute : AudioEventKind::Unmute, clip_, volume_);
}

void AudioSource::play() {
  if (!clip_) return;
  clip()->loadAudioData();
  playing_ = true;
  startTime_ = now();
  record(AudioEventKind::Play, clip_, volume_);
}

void AudioSource::stop() {
  // A clip that has already run out only has its flag cleared, so no Stop is logged for it.
  if (!isPlaying()) {
    playing_ = false;
    return;
  }
  playing_ = false;
  record(AudioEventKind::Stop, clip_, volume_);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip_) return false;
  // A pitch of zero or less has no end to work out, and zero would divide below. At pitch 2 a 3 s
  // clip ends after 1.5 s.
  if (loop_ || pitch_ <= 0) return true;
  return now() < startTime_ + double(clip_->length()) / double(pitch_);
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  float t = float(now() - startTime_) * pitch_;
  float len = clip_->length();
  // Five seconds into a looping 2 s clip at pitch 1 gives 1. The length test keeps fmod from a
  // zero divisor.
  return loop_ && len > 0 ? std::fmod(t, len) : t;
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  clip.loadAudioData();
  record(AudioEventKind::OneShot, &clip, volume_ * volumeScale);
}

void AudioSource::onEnable() {
  // Runs on each enable, so switching a source off and on starts its clip again.
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

float AudioListener::volume() { return AudioSystem::of(World::current()).listenerVolume; }
void AudioListener::setVolume(float v) {
  AudioSystem::of(World::current()).listenerVolume = mathf::clamp01(v);
}
bool AudioListener::pause() { return AudioSystem::of(World::current()).paused; }
void AudioListener::setPause(bool paused) { AudioSystem::of(World::current()).paused = paused; }

}  // namespace plat
