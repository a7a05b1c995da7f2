/*
 * Voices wait in voices_ in the order they started, and each mix call adds their next frames to
 * the output and drops those that have ended. Mutes are kept apart, by source name, so they
 * outlast the voices and also cover later ones.
 */
#include "frontend/audio_mixer.h"

#include <algorithm>

namespace frontend {

void AudioMixer::add(Voice voice) {
  // mix dereferences the sound of every voice without a check, so null must not get in.
  if (!voice.sound || voice.sound->frames() == 0) return;
  if (voices_.size() >= kMaxVoices) {
    // The first match is the oldest one-shot, as voices are appended; if all 32 are sources' own
    // clips, the oldest of those goes.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.own; });
    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
  }
  voices_.push_back(std::move(voice));
}

void AudioMixer::play(std::string_view source, std::shared_ptr<const Sound> sound, float volume, bool loop) {
  // Removed before the add, so a replaced clip frees its place first and no other voice is pushed
  // out for it.
  std::erase_if(voices_, [&](const Voice& v) { return v.own && v.source == source; });
  add({std::string(source), std::move(sound), 0, volume, loop, true});
}

void AudioMixer::playOneShot(std::string_view source, std::shared_ptr<const Sound> sound, float volume) {
  add({std::string(source), std::move(sound), 0, volume, false, false});
}

void AudioMixer::stop(std::string_view source) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void AudioMixer::setMuted(std::string_view source, bool on) {
  auto it = std::find(muted_.begin(), muted_.end(), source);
  if (on && it == muted_.end()) muted_.emplace_back(source);
  if (!on && it != muted_.end()) muted_.erase(it);
}

bool AudioMixer::muted(std::string_view source) const {
  return std::find(muted_.begin(), muted_.end(), source) != muted_.end();
}

bool AudioMixer::playing(std::string_view source) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
}

void AudioMixer::mix(float* out, std::size_t frames) {
  // Cleared before the pause check, so a paused mixer hands out silence and not what the buffer
  // held.
  std::fill(out, out + frames * Sound::kChannels, 0.f);
  if (paused) return;
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.sound->samples;
    std::size_t length = v.sound->frames();
    float volume = muted(v.source) ? 0.f : v.volume * gain;
    for (std::size_t f = 0; f < frames && v.frame < length; ++f) {
      out[f * 2] += s[v.frame * 2] * volume;
      out[f * 2 + 1] += s[v.frame * 2 + 1] * volume;
      // With 3 frames, a looping voice goes from 2 back to 0; any other stays at 3 and is erased
      // below.
      if (++v.frame == length && v.loop) v.frame = 0;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.frame >= v.sound->frames(); });
  // Clamped only after the sum: 0.8 and 0.7 make 1.5, cut to 1.
  for (std::size_t i = 0; i < frames * Sound::kChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace frontend
