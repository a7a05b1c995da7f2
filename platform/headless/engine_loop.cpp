/*
 * Repeats single frames by count, by the world's realtime or until a condition holds; the two
 * timed loops also end once a stop reason is set.
 */
#include "platform/headless/engine_loop.h"

namespace plat::headless {

void EngineLoop::step(std::optional<float> realDt) {
  float dt = realDt.value_or(frameTime());
  stepFrame(dt);
  if (frameHook_) frameHook_(dt);
}

void EngineLoop::steps(int count) {
  for (int i = 0; i < count; ++i) step();
}

void EngineLoop::runFor(double realSeconds) {
  // The small margin keeps rounding in the summed frame times from adding an extra frame.
  double end = world().clock().realtime + realSeconds - 1e-9;
  while (!stopReason_ && world().clock().realtime < end) step();
}

bool EngineLoop::runUntil(const std::function<bool()>& pred, double maxRealSeconds) {
  double end = world().clock().realtime + maxRealSeconds;
  while (!stopReason_ && world().clock().realtime < end) {
    step();
    if (pred()) return true;
  }
  // Asked again here because the loop may not have run at all.
  return pred();
}

}  // namespace plat::headless
