/*
 * Times an effect's play on the world's clock and, when it does not loop, can schedule its
 * object's destruction.
 */
#include "platform/render/particle_effect.h"

#include "platform/scene/world.h"

namespace plat {

void ParticleEffect::play() {
  World* w = object().world();
  if (!w) return;  // a template does not play
  playing_ = true;
  startTime_ = w->clock().time;
  // Scheduled once: playing again restarts the clock but leaves the pending destroy alone.
  if (removeObject && !loop && !removalScheduled_) {
    removalScheduled_ = true;
    w->destroy(object(), duration > 0 ? duration : 0);
  }
}

bool ParticleEffect::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  World* w = object().world();
  return w && w->clock().time < startTime_ + double(duration);
}

}  // namespace plat
