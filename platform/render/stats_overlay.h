#pragma once
// The statistics overlay switch: while an active, enabled StatsOverlay exists, the desktop
// front end draws its statistics panel (frame time, memory, draw calls, materials). The game puts
// it on the start scene's root, which stays loaded for the whole run.

#include <string_view>

#include "platform/scene/component.h"

namespace plat {

class StatsOverlay : public ComponentT<StatsOverlay> {
 public:
  static constexpr std::string_view kTypeName = "StatsOverlay";
  unsigned frameHooks() const override { return 0; }
  unsigned triggerHooks() const override { return 0; }

  void onEnable() override { ++shown_; }
  void onDisable() override { --shown_; }
  // True while some StatsOverlay is active and enabled (counted as they switch, so the front end
  // can ask every frame without walking the scene).
  static bool shown() { return shown_ > 0; }

 private:
  static inline int shown_ = 0;
};

}  // namespace plat
