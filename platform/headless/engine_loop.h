#pragma once
// What the script driver needs of an engine: its world, a frame step, a wall clock a script can
// set and move, and the captured log. The headless engine (tests) and the application engine
// (the program, window or not) both provide it.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/wall_clock.h"
#include "platform/headless/log_capture.h"
#include "platform/scene/world.h"

namespace plat::headless {

class EngineLoop {
 public:
  virtual ~EngineLoop() = default;

  virtual World& world() = 0;
  virtual SettableWallClock& wallClock() = 0;
  virtual LogCapture& log() = 0;
  // The realDt of a step without one.
  virtual float frameTime() const = 0;

  // One frame of realDt (the frame time by default), then the frame hook.
  void step(std::optional<float> realDt = std::nullopt);
  void steps(int count);
  void runFor(double realSeconds);
  // Steps until pred holds (checked after each frame); false after maxRealSeconds.
  bool runUntil(const std::function<bool()>& pred, double maxRealSeconds);
  // Called after every frame the engine steps, with the frame's real time: a window draws the
  // world and shows it here, so scripts played in a window are seen frame by frame.
  void setFrameHook(std::function<void(float)> hook) { frameHook_ = std::move(hook); }

  // A fault that ends the run (a content file that cannot be built): runFor and runUntil stop
  // stepping, the driver stops reading, and the program reports `reason` and exits.
  void stop(std::string reason) {
    if (!stopReason_) stopReason_ = std::move(reason);
  }
  const std::optional<std::string>& stopReason() const { return stopReason_; }

 protected:
  // The frame itself: clocks the engine keeps beside the world's, then the world.
  virtual void stepFrame(float realDt) = 0;

 private:
  std::function<void(float)> frameHook_;
  std::optional<std::string> stopReason_;
};

}  // namespace plat::headless
