#pragma once
// The world's clocks: game time (scaled), real time (unscaled, runs while paused), the physics
// clock with its fixed step, and the frame count. Clocks are doubles; deltas are floats.

#include <cstdint>

namespace plat {

struct Clock {
  double time = 0;           // game clock
  double realtime = 0;       // unscaled clock
  double physicsTime = 0;    // advances by fixedDelta per physics step
  float delta = 0;           // game seconds of this frame
  float unscaledDelta = 0;   // real seconds of this frame (after the long-frame clamp)
  float fixedDelta = 0.02f;  // physics step in game seconds
  float maxDelta = 1.f / 3;  // a longer frame counts as this long
  float scale = 1;           // 0 pauses game time
  std::int64_t frameCount = 0;
  std::int64_t physicsStepCount = 0;
  bool inPhysicsStep = false;

  // Clocks of the world that is stepping (or was made current last).
  static Clock& current();
  static void makeCurrent(Clock* clock);
};

namespace Time {
// Game seconds of this frame; inside a physics step, the physics step.
float delta();
float unscaledDelta();
// The game clock; inside a physics step, the physics clock.
double time();
double realtime();
double physicsTime();
float fixedDelta();
void setFixedDelta(float seconds);
float scale();
void setScale(float scale);
std::int64_t frameCount();
}  // namespace Time

}  // namespace plat
