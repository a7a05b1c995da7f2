#pragma once
// The study's scenarios played by game devices through the channel against the real server:
// start-up chain, build/cancel/skip, upgrade, mission score, shop items, partial saves, friends,
// protocol hygiene, and, when a fault plan is given, faults in the middle of them with the
// reconnect and queue replay. Every step checks what the game sees; the caller compares the
// server's rows.

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_env.h"

namespace e2e {

struct FaultPoint {
  std::string at;  // the step it hits
  Fault fault = Fault::None;
  int type = -1;            // only requests of this type; -1 any
  bool stopServer = false;  // the server (and the proxy) down instead
};

class Story {
 public:
  Story(Rig& rig, std::vector<FaultPoint> plan) : rig_(rig), plan_(std::move(plan)) {}
  void run();
  int faultsSeen() const { return faultsSeen_; }

 private:
  // Runs `send` on `d` and waits for its answers. When the plan names `at`, the fault is set
  // first; the device must then be broken with requests waiting, `whileBroken` runs, the fault
  // is cleared (the server restarted) and the reconnect must replay the queue and end the state.
  void act(Device& d, const std::string& at, const std::function<void()>& send,
           const std::function<void()>& whileBroken = {});
  const FaultPoint* faultAt(const std::string& at) const;

  Rig& rig_;
  std::vector<FaultPoint> plan_;
  int faultsSeen_ = 0;
};

}  // namespace e2e
