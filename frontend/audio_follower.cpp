/*
 * Each update walks the world's audio events in order and turns the new ones into mixer calls. For
 * a play or one-shot, clipFor resolves the names in the event to a clip and decode turns the
 * clip's file into samples. The map sounds_ is shared by both and remembers failures as null,
 * while next_ carries the position in the log from one update to the next. To leave older entries
 * unplayed, skipPast has to run before the first update.
 */
#include "frontend/audio_follower.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/audio/audio_source.h"
#include "platform/content/content.h"
#include "platform/core/log.h"

namespace frontend {

namespace {

plat::AudioSystem& audioOf(const plat::World& world) {
  // AudioSystem::of takes a mutable world, so the const is cast away to reach it.
  return plat::AudioSystem::of(const_cast<plat::World&>(world));
}

}  // namespace

void AudioFollower::skipPast(const plat::World& world) { next_ = audioOf(world).nextSequence(); }

std::shared_ptr<const Sound> AudioFollower::decode(const std::string& clip, const std::string& file) {
  auto it = sounds_.find(file);
  if (it != sounds_.end()) return it->second;
  std::shared_ptr<const Sound> sound;
  std::string ext = std::filesystem::path(file).extension().string();
  // Lower-casing lets "SHOT.WAV" through too; tolower needs the unsigned char, since a negative
  // value is undefined for it.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (file.empty()) {
    plat::Log::info("audio clip \"" + clip + "\" has no file; not played");
  } else if (ext != ".wav") {
    plat::Log::info("audio clip \"" + clip + "\" is not a WAV file (" + file + "); not played");
  } else {
    std::string error;
    sound = loadWav(file, sampleRate_, error);
    if (!sound) plat::Log::info("audio clip \"" + clip + "\": " + error + "; not played");
  }
  // A failed decode is stored as null as well, so the file is not read again at every play.
  sounds_.emplace(file, sound);
  return sound;
}

AudioFollower::Clip AudioFollower::clipFor(const plat::World& world, const plat::AudioEvent& event) {
  const plat::AudioClip* clip = nullptr;
  bool loop = false;
  // Static, because the returned Clip points at one of these after the call has ended.
  static constexpr bool kMuted = true, kAudible = false;
  const bool* muted = nullptr;
  world.forEachActiveObject([&](plat::GameObject& o) {
    if (o.name() != event.source) return true;
    for (auto* source : o.getComponents<plat::AudioSource>())
      if (source->clip() && source->clip()->name() == event.clip) {
        clip = source->clip();
        // A one-shot never loops, even on a source set to loop.
        loop = event.kind == plat::AudioEventKind::Play && source->loop();
        muted = source->mute() ? &kMuted : &kAudible;
        return false;
      }
    return true;
  });
  // The source may be gone or inactive by now. The content still gives the sound, but then loop
  // stays false and muted null, which leaves the mixer's mute state alone.
  if (!clip)
    if (const plat::Content* content = plat::Content::of(world)) clip = content->findAudioClip(event.clip);
  if (!clip) {
    // The prefix keeps clip names apart from the file paths in the same map; emplace adds only the
    // first time, which limits the log to one line.
    auto [it, added] = sounds_.emplace("clip:" + event.clip, nullptr);
    if (added) plat::Log::info("audio clip \"" + event.clip + "\" is nowhere to be found; not played");
    return {};
  }
  return {decode(clip->name(), clip->file()), loop, muted};
}

void AudioFollower::update(const plat::World& world, AudioMixer& mixer) {
  const plat::AudioSystem& audio = audioOf(world);
  mixer.gain = audio.listenerVolume;
  mixer.paused = audio.paused;
  for (const plat::AudioEvent& e : audio.events()) {
    // With next_ at 5 and entries 3 to 7 in the log, 3 and 4 are skipped, 5 to 7 are applied and
    // next_ ends at 8.
    if (e.sequence < next_) continue;
    next_ = e.sequence + 1;
    switch (e.kind) {
      case plat::AudioEventKind::Play:
      case plat::AudioEventKind::OneShot: {
        if (e.clip.empty()) break;
        Clip c = clipFor(world, e);
        if (!c.sound) break;
        // A source muted in its fields (not through an entry) is muted all the same.
        if (c.muted) mixer.setMuted(e.source, *c.muted);
        if (e.kind == plat::AudioEventKind::Play)
          mixer.play(e.source, c.sound, e.volume, c.loop);
        else
          mixer.playOneShot(e.source, c.sound, e.volume);
        break;
      }
      case plat::AudioEventKind::Stop:
        mixer.stop(e.source);
        break;
      case plat::AudioEventKind::Mute:
        mixer.setMuted(e.source, true);
        break;
      case plat::AudioEventKind::Unmute:
        mixer.setMuted(e.source, false);
        break;
    }
  }
}

}  // namespace frontend
