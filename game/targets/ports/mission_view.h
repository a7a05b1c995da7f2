#pragma once
// What the mission runner, the shot, the people, the map's objects and machinery and the rifle's
// animations read from and tell the player's view controller: the score, the shots fired, the
// measured distance, the main target, the score popups, the alarm arrows, the rifle's sounds and
// the end of its actions. The view controller component derives from this.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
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

  // The mission score grows by `points` (may be negative).
  void addAchivedPoints(int points) { achivedPoints += points; }
  // Set while the named target is away (the cable car's arrival mission).
  void setMainTargetDead(bool dead) { mainTargetDead = dead; }

  // Refreshes the score text; a non-empty text adds the popup text + score + " points".
  virtual void printScore(int score, const std::string& text) = 0;
  // The named target's icon on the scope (it has arrived on the map).
  virtual void ShowMainTargetIconeOnScope() = 0;
  // Plays a clip once on the view controller's audio source; silent when sounds are off.
  virtual void playSound(const plat::AudioClip* clip) = 0;
  // A shot or reload animation of the rifle has ended.
  virtual void onEndOfReload() = 0;
  // Keeps exactly count alarm arrows.
  virtual void setArrowsOnScrean(int count) = 0;
  virtual void SetVisibleZoomSlider(bool /*visible*/) {}
  virtual void ShowHandsAndGun(bool /*enabled*/) {}
  virtual void setScopeBlure(const plat::Texture* /*picture*/) {}
  virtual MainGunClass* gun() const { return nullptr; }

  // --- the hold-breath routine of the runner
  bool usetHoldBreath = false;  // the breath is held
  virtual void HoldBreath(bool /*hold*/) {}
  // Sets the breath bar for air x and returns the bar's height (x * 100 / its full height).
  virtual float setBreathingAirValue(float procent) { return procent; }
  // An end window opened: the fire controls and zoom button go, the view counts as paused.
  virtual void onEndWindow() {}
  // The run is being restarted: the scope view and the pause are over.
  virtual void onRestart() {}
  // Unloads the view's own sounds (the run is quit).
  virtual void RemoveSounds() {}

  void visitFields(plat::FieldVisitor& v) override {
    v("achivedPoints", achivedPoints)("usetBullets", usetBullets)("distance", distance)(
        "mainTargetDead", mainTargetDead)("targetBlood", targetBlood)("usetHoldBreath", usetHoldBreath);
  }
};

inline plat::Ref<MissionView> MissionView::controlCamera;
