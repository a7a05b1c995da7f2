#pragma once
// What the mission runner, the shot and the people read from and tell the player's view
// controller: the score, the shots fired, the measured distance, the main target, the score
// popups and the alarm arrows. The view controller component derives from this.

#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class Target2;
class MainGunClass;

class MissionView : public plat::Component {
 public:
  // The view controller of the running map (set at its start).
  static MissionView* current() { return controlCamera.get(); }
  static plat::Ref<MissionView> controlCamera;

  int achivedPoints = 0;  // the mission score
  int usetBullets = 0;    // shots fired
  float distance = 0;     // metres to the aimed point
  bool mainTargetDead = false;
  plat::Ref<Target2> MainGameTarget;
  std::vector<plat::Ref<Target2>> targetsOnMapToShowAlertArrow;
  plat::Ref<plat::GameObject> targetBlood;  // blood-pool template, one copy per person

  // Refreshes the score text; a non-empty text adds the popup text + score + " points".
  virtual void printScore(int score, const std::string& text) = 0;
  // Keeps exactly count alarm arrows.
  virtual void setArrowsOnScrean(int count) = 0;
  virtual void SetVisibleZoomSlider(bool /*visible*/) {}
  virtual void ShowHandsAndGun(bool /*enabled*/) {}
  virtual void setScopeBlure(const plat::Texture* /*picture*/) {}
  virtual MainGunClass* gun() const { return nullptr; }

  void visitFields(plat::FieldVisitor& v) override {
    v("achivedPoints", achivedPoints)("usetBullets", usetBullets)("distance", distance)(
        "mainTargetDead", mainTargetDead)("targetBlood", targetBlood);
  }
};

inline plat::Ref<MissionView> MissionView::controlCamera;
