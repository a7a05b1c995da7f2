/*
 * Keeps a bounded log of audio events per world, created on first use by of().
 */
#include "platform/audio/audio_system.h"

namespace plat {

AudioSystem& AudioSystem::of(World& world) {
  if (auto* s = world.system<AudioSystem>()) return *s;
  return world.addSystem<AudioSystem>();
}

void AudioSystem::record(AudioEvent event) {
  // Numbers keep rising when entries are dropped or the log is cleared, so a reader can go on from
  // the last one it saw.
  event.sequence = nextSequence_++;
  events_.push_back(std::move(event));
  while (events_.size() > limit_) events_.pop_front();
}

std::vector<AudioEvent> AudioSystem::find(AudioEventKind kind, std::string_view clip) const {
  std::vector<AudioEvent> out;
  for (auto& e : events_)
    if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
  return out;
}

void AudioSystem::setLogLimit(std::size_t limit) {
  limit_ = limit < 1 ? 1 : limit;
  while (events_.size() > limit_) events_.pop_front();
}

}  // namespace plat
