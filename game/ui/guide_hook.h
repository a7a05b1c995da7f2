#pragma once
// What the drop-down tells the tutorial when the player opens it: the hub forwards
// ShowNextGuideItem to its tutorial, which advances when the item it waits for reports.

#include <string>

#include "game/ui/current_hook.h"

class GuideHook {
 public:
  virtual ~GuideHook() = default;
  // comeFrom: the name of the object the player used; showNext: move on to the next guide item.
  virtual void ShowNextGuideItem(const std::string& comeFrom, bool showNext) = 0;
  // A build cancelled (goBack: back to the step that started it) or the build window closed
  // (back to the step that opened it).
  virtual void ShowPrevGuideItem(const std::string& /*comeFrom*/, bool /*showNext*/, bool /*goBack*/) {}

  // The hub's current instance, or nullptr when no hub (or tutorial) is running.
  static GuideHook* current() { return widgets::CurrentHook<GuideHook>::get(); }
  using Handle = widgets::CurrentHook<GuideHook>::Handle;
  static Handle handle() { return widgets::CurrentHook<GuideHook>::handle(); }
  static void setCurrent(GuideHook* hook, const plat::Tracked* lifetime = nullptr) {
    widgets::CurrentHook<GuideHook>::set(hook, lifetime);
  }
};
