#pragma once
// What the hub calls on its tutorial: the click reports, stepping back, the progress kept in the
// player record, and the per-frame work. The tutorial sets itself current while the hub scene is
// loaded (with itself as the lifetime), so a hub without one reports to nobody.

#include <cstdint>
#include <string>

#include "game/ui/current_hook.h"
#include "platform/scene/game_object.h"

class MainGameRuner;

class HubTutorial {
 public:
  virtual ~HubTutorial() = default;
  // The hub whose input the tutorial locks and unlocks.
  virtual void setRunner(MainGameRuner* runner) = 0;
  // A click report: `comeFrom` is the name of what the player used ("" shows the current step);
  // `canvas` is the layer the tutorial draws on.
  virtual void onStart(plat::GameObject* canvas, const std::string& comeFrom, bool showNext) = 0;
  virtual void showPrevGuideItem(const std::string& comeFrom, bool showNext, bool goBackToParent) = 0;
  // Progress: the stored count of steps done, and the current step's index.
  virtual void setGuideFinished(std::int32_t n) = 0;
  virtual void useCountedSteps() = 0;
  virtual std::int32_t stepsPassed() const = 0;
  virtual void GuideFinished() = 0;
  virtual bool CheckIfGuideFinished() const = 0;
  virtual bool OnLastGideItem() const = 0;
  // Every frame: the screen-edge arrow towards a marked station.
  virtual void setArrowToBox() = 0;
  // The hub has just unlocked its input: the tutorial takes back what its current step forbids.
  virtual void limitInput() = 0;

  static HubTutorial* current() { return widgets::CurrentHook<HubTutorial>::get(); }
  static void setCurrent(HubTutorial* tutorial, const plat::Tracked* lifetime) {
    widgets::CurrentHook<HubTutorial>::set(tutorial, lifetime);
  }
};
