/*
 * Forwards the Time functions to one current Clock, a file-wide pointer that starts at a built-in
 * fallback, so getters and setters act on whichever clock was made current last.
 */
#include "platform/time/clock.h"

namespace plat {
namespace {
Clock fallbackClock;
Clock* currentClock = &fallbackClock;
}  // namespace

Clock& Clock::current() { return *currentClock; }
// Null selects the fallback, so current() can dereference unchecked. The pointer does not own the
// clock, which must outlive its time as current.
void Clock::makeCurrent(Clock* clock) { currentClock = clock ? clock : &fallbackClock; }

namespace Time {
float delta() {
  const Clock& c = Clock::current();
  return c.inPhysicsStep ? c.fixedDelta : c.delta;
}
float unscaledDelta() { return Clock::current().unscaledDelta; }
double time() {
  const Clock& c = Clock::current();
  return c.inPhysicsStep ? c.physicsTime : c.time;
}
double realtime() { return Clock::current().realtime; }
double physicsTime() { return Clock::current().physicsTime; }
float fixedDelta() { return Clock::current().fixedDelta; }
void setFixedDelta(float seconds) {
  if (seconds > 0) Clock::current().fixedDelta = seconds;
}
float scale() { return Clock::current().scale; }
void setScale(float scale) { Clock::current().scale = scale < 0 ? 0 : scale; }
std::int64_t frameCount() { return Clock::current().frameCount; }
}  // namespace Time

}  // namespace plat
