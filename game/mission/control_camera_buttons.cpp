// ControlCamera: the on-screen buttons (scope, fire, reload, hold breath, zoom slider, pause) and
// what the rifle, its animations and the runner tell the view controller.

#include <cmath>

#include "game/hub/settings_sc.h"
#include "game/mission/all_animator_sum.h"
#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/geted_pointst_sc.h"
#include "game/mission/gun_script.h"
#include "game/mission/scope.h"
#include "game/profile/find.h"
#include "game/profile/static_value.h"
#include "game/ui/button_system.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/ui/selectable.h"

namespace {
// Carries out the on-screen buttons and the calls that the rifle, its animations and the runner
// make back to the view controller. A shot or a reload raises animationRunning, which blocks the
// next one; onEndOfReload then starts blendAimRig, which lowers it once the aim rig has full
// weight again. A rifle without an animation set has nothing to report the end, so Fire and Reload
// call onEndOfReload themselves. Pausing and holding the breath both work through the time scale,
// and normalSpeed undoes both.
AllAnimatorSum* animationSet(gunScript* gun) {
  if (!gun) return nullptr;
  for (auto& c : gun->object().components())
    if (auto* a = dynamic_cast<AllAnimatorSum*>(c.get())) return a;
  return nullptr;
}

plat::Button* buttonNamed(plat::GameObject& root, std::string_view name) {
  plat::Transform* t = find::findChild(name, root.transform());
  return t ? t->object().getComponent<plat::Button>() : nullptr;
}

// A window without the named button is skipped silently. The handler holds a checked reference, so
// a click after the controller is gone does nothing. Handlers add up, so bind once for each window
// made.
template <class F>
void bind(plat::GameObject& root, std::string_view name, plat::Ref<ControlCamera> self, F f) {
  if (plat::Button* b = buttonNamed(root, name))
    b->onClick.add([self, f] {
      if (self) f(*self);
    });
}

// Game speed back to normal: the time scale and the physics step with it.
void normalSpeed() {
  plat::Time::setScale(1);
  plat::Time::setFixedDelta(ControlCamera::kPhysicsStep);
}
}  // namespace

// Leaving the scope only hides things; the breath bar and bullet count are refreshed on entering,
// when they come into view.
void ControlCamera::setFireScrean(bool on) {
  if (fireButtons) fireButtons->setActive(on);
  if (FireScope) FireScope->setActive(on);
  if (gun_) gun_->HideItems(on);
  if (!on) return;
  setBreathingAirValue(minHeightOfAir);
  updateBulletText();
  // Offered at most once in this controller's life, and only while guideZoom is set. canMove is
  // cleared so the rifle holds still until OK is pressed.
  if (StaticValue::guideZoom && !choiceShown_ && ChooseScopeTypeWindow) {
    choiceShown_ = true;
    ChooseScopeTypeWindow->setActive(true);
    canMove = false;
    bind(*ChooseScopeTypeWindow, "OKButton", plat::Ref<ControlCamera>(this), [](ControlCamera& c) {
      // Stays -1 when nothing is selected; then neither branch runs and the settings keep their
      // values, but the window still closes.
      int chosen = -1;
      if (plat::Transform* t = find::findChild("ButtonSelecctSistem", c.ChooseScopeTypeWindow->transform()))
        if (auto* group = t->object().getComponent<ButtonSystem>()) chosen = group->selectedButton();
      if (chosen == 1) {
        if (c.guideZoomImage) c.guideZoomImage->setActive(true);
        if (c.settings_) c.settings_->useZoomSlider = true;
      } else if (chosen == 0) {
        StaticValue::guideZoom = false;
        if (c.settings_) c.settings_->useZoomSlider = false;
      }
      c.SetVisibleZoomSlider(chosen == 0);
      c.ChooseScopeTypeWindow->setActive(false);
      c.canMove = true;
    });
  }
}

void ControlCamera::updateBulletText() {
  if (bulletText && gun_)
    bulletText->setText(std::to_string(gun_->bulletsInGun) + "/" + std::to_string(gun_->maxBulletsInGun));
}

void ControlCamera::ZoomFunction() {
  if (closeMainZoomButton) return;
  // The rifle's answer, not the request, becomes the new state, so the controls below follow what
  // the rifle did.
  zoomIn = gun_ ? gun_->zoom(!zoomIn) : !zoomIn;
  calculateZoomSpeed();
  setFireScrean(zoomIn);
  // Marks the current touch as belonging to a button; ButtonUp clears it.
  onbutton = true;
  onFirescrean = zoomIn;
}

bool ControlCamera::Fire() {
  canZoom = false;
  GameRunner* r = theRunner();
  bool fired = false;
  if (!animationRunning && gun_) {
    double now = plat::Time::time();
    // The difference is taken in double and then narrowed, which keeps short intervals exact late
    // in a long session.
    fired = gun_->weaponFire(float(now - lastShot_), vind);
    if (fired) {
      // The rig lets go of the rifle so it does not hold the aim during the shot; blendInAimRig
      // brings the weight back.
      if (aimRig) aimRig->setWeight(0);
      // Adds to whatever kick is left from earlier shots. With the default (-2, 1, 0.5), x always
      // gets -2, y something between -1 and 1, and z something between -0.5 and 0.5.
      CurrentRecoil1 +=
          plat::Vec3{RecoilRotation_Aim.x, plat::Random::range(-RecoilRotation_Aim.y, RecoilRotation_Aim.y),
                     plat::Random::range(-RecoilRotation_Aim.z, RecoilRotation_Aim.z)};
      animationRunning = true;
      animationSpeed = animationSpeedNormal;
      updateBulletText();
      lastShot_ = now;
      // Tested before the count goes up: with a limit of 5 and a count from zero, the sixth shot
      // breaks the rule. Clearing minBulletsUset makes this happen once.
      if (minBulletsUset && usetBullets == minAlowdBullets && r) {
        minBulletsUset = false;
        r->fireBut();
        r->CheckIfAchivedAllPoints();
      }
      ++usetBullets;
      // Asked again here because the count has just changed.
      if (r) r->CheckIfAchivedAllPoints();
      if (usetHoldBreath) startRoutine(releaseBreathAfterShot());
      // A rifle without an animation set is ready again at once.
      if (!animationSet(gun_.get())) onEndOfReload();
    }
  }
  // Runs whether or not a shot went off, so both the last bullet and a press on an empty rifle
  // give the click and the notice.
  if (gun_ && gun_->bulletsInGun <= 0) {
    if (r) r->rotateArrowsOnReload();
    playSound(noBulletInGunSound);
    startRoutine(showNoBullets());
  }
  turnAllowed_ = false;
  return fired;
}

plat::Routine ControlCamera::releaseBreathAfterShot() {
  co_await plat::waitSeconds(0.5f);
  // The breath may have been let go during the wait; without this test the breath-out sound would
  // play again.
  if (!usetHoldBreath) co_return;
  if (GameRunner* r = theRunner()) playSound(r->audioGameRun.breatheOut);
  HoldBreath(false);
}

plat::Routine ControlCamera::showNoBullets() {
  co_await plat::waitSeconds(1);
  // A reload begun or finished within the second makes the notice pointless, so the state is read
  // again after the wait.
  if (Reloading || !gun_ || gun_->bulletsInGun > 0) co_return;
  // Made once and then reused; Reload merely hides it.
  if (!noBulletsShown && noBulletsImage)
    noBulletsShown = plat::instantiate(*noBulletsImage, canvas ? &canvas->transform() : nullptr);
  if (noBulletsShown) noBulletsShown->setActive(true);
}

bool ControlCamera::Reload() {
  // Set before the refusals below, so a press that starts no reload still does not count as a look
  // gesture.
  onbutton = true;
  if (animationRunning || !gun_ || !gun_->canReload()) return false;
  GameRunner* r = theRunner();
  // Raised before the runner checks its goals and before any waiting showNoBullets routine looks
  // at it.
  Reloading = true;
  if (r) r->CheckIfAchivedAllPoints();
  animationRunning = true;
  if (aimRig) aimRig->setWeight(0);
  if (r) r->cancelRotateReloadArrows();
  updateBulletText();
  if (zoomButton) zoomButton->setActive(false);
  if (fireButtons) fireButtons->setActive(false);
  onFirescrean = false;
  if (r) r->noRealoadBu(false);
  if (noBulletsShown) noBulletsShown->setActive(false);
  if (!animationSet(gun_.get())) onEndOfReload();
  return true;
}

// Ends a shot as well as a reload. The buttons come back at once, but animationRunning stays set
// until blendAimRig finishes, so an early press on fire gives no shot.
void ControlCamera::onEndOfReload() {
  closeMainZoomButton = false;
  // Applies the current state again rather than toggling it, so the player returns to the view
  // held before.
  if (gun_) gun_->zoom(zoomIn);
  if (zoomButton) zoomButton->setActive(true);
  if (zoomIn) {
    if (fireButtons) fireButtons->setActive(true);
    onFirescrean = true;
  }
  startRoutine(blendAimRig());
  Reloading = false;
}

plat::Routine ControlCamera::blendAimRig() {
  // The sway target and the aim point go back to their start before the rig regains weight;
  // otherwise it would pull the rifle toward an old point.
  gunPositionGoTo = {};
  countMovedBallsGunIdle = 0;
  if (gunAimPoint && startPointGunPoint)
    gunAimPoint->transform().setPosition(startPointGunPoint->transform().position());
  co_await blendInAimRig();
  co_await plat::waitSeconds(0.08f);
  // Cleared last, as this is what lets Fire and Reload work again. Without a rig the blend ends at
  // once and just the short wait remains.
  animationRunning = false;
}

// The rig takes the rifle over within a quarter of a second, so it does not jump into the aim.
plat::Routine ControlCamera::blendInAimRig() {
  while (aimRig && aimRig->weight() < 1) {
    co_await plat::nextPhysicsStep();
    // At a delta of 0.02 the weight rises by 0.08 a step, so 13 steps take it from 0 to the cap of
    // 1. The rig is tested again because it may have gone during the wait.
    if (aimRig) aimRig->setWeight(std::min(1.f, aimRig->weight() + 4 * plat::Time::delta()));
  }
}

// ---------------------------------------------------------------- hold breath

void ControlCamera::HoldBreath() {
  // The press just asks the runner for breath; the slow motion and the steadier sway are set in
  // HoldBreath(bool).
  GameRunner* r = theRunner();
  if (r && r->canHoldBreth) r->setBreathingAir();
  onbutton = true;
  // The rule is broken by the press, even when the hold itself is refused.
  if (r) r->holdBreathButton(false);
}

void ControlCamera::HoldBreath(bool hold) {
  // Set before the runner checks its goals, and read by Fire to decide whether to schedule the
  // release.
  usetHoldBreath = hold;
  if (scope_) scope_->breathHeld = hold;
  if (hold) {
    if (GameRunner* r = theRunner()) r->CheckIfAchivedAllPoints();
    animationSpeed = animationSpeedHoldBreath;
    gunIdleAnimationRotation = holdBreathAnimationRotation;
    if (scope_) scope_->startRoutine(scope_->HoldBreathZoomCameraIn(55));
    plat::Time::setScale(kHoldBreathSpeed);
    // The step shrinks with the time scale: 0.006 game seconds at 0.3 speed last 0.02 real
    // seconds, so physics stays as smooth as at normal speed.
    plat::Time::setFixedDelta(kHoldBreathSpeed * kPhysicsStep);
  } else {
    animationSpeed = animationSpeedNormal;
    gunIdleAnimationRotation = normalIdleAnimationRotation;
    if (scope_) scope_->startRoutine(scope_->HoldBreathZoomCameraOUT(60));
    normalSpeed();
  }
}

float ControlCamera::setBreathingAirValue(float procent) {
  // Scales the value so that maxHeightOfAir gives 100: 86.58514 becomes 100 and half of it 50.
  // maxHeightOfAir must not be zero.
  breathBarHeight = procent * 100 / maxHeightOfAir;
  if (breathingImage) breathingImage->setSizeDelta({breathingImage->sizeDelta().x, breathBarHeight});
  return breathBarHeight;
}

// ---------------------------------------------------------------- zoom slider

void ControlCamera::ZoomSliderPressed() {
  sliderInUse_ = true;
  onbutton = true;
}

void ControlCamera::ZoomSlider() {
  if (!scope_ || !zoomSlider) return;
  std::string text = scope_->zoomInOrOutSlider(zoomSlider->normalizedValue());
  if (zoomSliderText) zoomSliderText->setText(text);
  // Read after the scope has applied the slider, and before calculateZoomSpeed, which depends on
  // it.
  currentZoom = scope_->curentZoom;
  // Only the first use is reported to the runner; the flag then stays down.
  if (noUseZoom) {
    noUseZoom = false;
    if (GameRunner* r = theRunner()) r->noUseZoom(false);
  }
  turnAllowed_ = false;
  calculateZoomSpeed();
}

void ControlCamera::SetVisibleZoomSlider(bool visible) {
  // The runner asks at its own start, which comes before this controller's.
  if (!zoomSlider) findSceneParts();
  if (zoomSlider) zoomSlider->object().setActive(visible);
}

// ---------------------------------------------------------------- pause

void ControlCamera::PouseGame() {
  if (zoomButton) zoomButton->setActive(false);
  if (fireButtons) fireButtons->setActive(false);
  onPause = true;
  // Built only when no menu is open, so a second call does not stack another one on top.
  if (settingsOriginal && !pauseMenu) {
    pauseMenu = plat::instantiate(*settingsOriginal, canvas ? &canvas->transform() : nullptr);
    bind(*pauseMenu, "Resume", plat::Ref<ControlCamera>(this), [](ControlCamera& c) { c.Resume(); });
    bind(*pauseMenu, "Restart", plat::Ref<ControlCamera>(this), [](ControlCamera& c) { c.Restart(); });
    bind(*pauseMenu, "Settings", plat::Ref<ControlCamera>(this),
         [](ControlCamera& c) { c.ShowMainSettings(); });
    // Quitting gives up the run: the runner asks first.
    bind(*pauseMenu, "Quit", plat::Ref<ControlCamera>(this), [](ControlCamera& c) {
      if (GameRunner* r = c.theRunner()) r->QuitGameSettingBut();
    });
  }
  // The scale alone stops the game; the physics step is left as it is, and Resume resets both.
  plat::Time::setScale(0);
}

void ControlCamera::Resume() {
  if (zoomButton) zoomButton->setActive(true);
  // The fire controls return only if the scope view was up, which onFirescrean still remembers
  // from before the pause.
  if (fireButtons) fireButtons->setActive(onFirescrean);
  onPause = false;
  if (pauseMenu) plat::destroy(*pauseMenu);
  pauseMenu.reset();
  normalSpeed();
  calculateZoomSpeed();
}

void ControlCamera::Restart() {
  if (GameRunner* r = theRunner()) r->Restart();
}

void ControlCamera::onRestart() {
  onFirescrean = false;
  onPause = false;
}

void ControlCamera::Quit() {
  if (GameRunner* r = theRunner()) r->Quit();
}

void ControlCamera::ShowMainSettings() {
  if (!pSettingsWindow) return;
  // The settings window takes the menu's place in pauseMenu, so there is one window to close
  // whichever is open.
  if (pauseMenu) plat::destroy(*pauseMenu);
  pauseMenu = plat::instantiate(*pSettingsWindow, canvas ? &canvas->transform() : nullptr);
  bind(*pauseMenu, "bBack", plat::Ref<ControlCamera>(this),
       [](ControlCamera& c) { c.CloseSettingsWindow(); });
  if (auto* screen = pauseMenu->getComponent<SettingsSc>()) screen->SetSettingsWindow(settings());
}

void ControlCamera::CloseSettingsWindow() {
  if (plat::GameObject* window = pauseMenu.get()) {
    // The edited settings hold for the rest of the run and go home with it.
    if (auto* screen = window->getComponent<SettingsSc>()) settings_ = screen->GetSettingsWindow();
    plat::destroy(*window);
  }
  // PouseGame builds a menu only when this is empty, so it has to be cleared before the call below
  // brings the pause menu back.
  pauseMenu.reset();
  if (GameRunner* r = theRunner(); r && settings_) r->SetGameSettings(*settings_);
  calculateZoomSpeed();
  PouseGame();
}

// ---------------------------------------------------------------- told by others

void ControlCamera::playSound(const plat::AudioClip* clip) {
  // The sound setting acts as a mute: when it is true, nothing is played.
  if (!clip || !audioSource || settings().sound) return;
  audioSource->playOneShot(*clip);
}

void ControlCamera::StopPlayingSound() {
  if (audioSource) audioSource->stop();
}

void ControlCamera::RemoveSounds() {
  if (noBulletInGunSound) noBulletInGunSound->unloadAudioData();
  if (audioSource && audioSource->clip()) audioSource->clip()->unloadAudioData();
}

// The score line always shows the running total, while points goes into the message alone. With a
// total of 150, points 50 and text "Hit ", the line reads "150 points" and the message "Hit 50
// points"; the text must bring its own space.
void ControlCamera::printScore(int points, const std::string& text) {
  if (score) score->setText(std::to_string(achivedPoints) + " points");
  scoreText_ = std::to_string(achivedPoints) + " points";
  if (!text.empty() && getedPointsPintTextSistem)
    getedPointsPintTextSistem->AddNewPointsText(text + std::to_string(points) + " points");
}

// Passing false hides nothing; it just stops aiming and turning. Passing true also plays the
// opening, with the rig at zero so it does not hold the rifle.
void ControlCamera::ShowHandsAndGun(bool enabled) {
  canRotate = canMove = enabled;
  if (!enabled) return;
  if (aimRig) aimRig->setWeight(0);
  if (zoomButton) zoomButton->setActive(false);
  startRoutine(openingAnimation());
}

plat::Routine ControlCamera::openingAnimation() {
  float wait = 0;
  if (AllAnimatorSum* a = animationSet(gun_.get())) {
    gun_->playAnimationsOnGun();
    wait = a->GetStartAnimTime();
  }
  // The wait is zero for a rifle without an animation set. The runner's timer starts after it, so
  // the opening costs the player no time.
  co_await plat::waitSeconds(wait);
  // Started without waiting for it, so the zoom button and the timer do not lag behind the blend.
  startRoutine(blendInAimRig());
  if (zoomButton) zoomButton->setActive(true);
  if (GameRunner* r = theRunner()) r->startTimer();
}

void ControlCamera::onEndWindow() {
  if (fireButtons) fireButtons->setActive(false);
  if (zoomButton) zoomButton->setActive(false);
  // Stops update as a pause does, but leaves the time scale alone.
  onPause = true;
}

// True means the name is known, not that the action worked: the result of Fire or Reload is
// dropped. The argument is ignored, so "HoldBreath" is the button press, not the version that
// takes a bool.
bool ControlCamera::invoke(std::string_view method, std::string_view) {
  if (method == "ZoomFunction") return ZoomFunction(), true;
  if (method == "Fire") return Fire(), true;
  if (method == "Reload") return Reload(), true;
  if (method == "HoldBreath") return HoldBreath(), true;
  if (method == "PouseGame") return PouseGame(), true;
  if (method == "Resume") return Resume(), true;
  if (method == "Restart") return Restart(), true;
  if (method == "Quit") return Quit(), true;
  if (method == "ShowMainSettings") return ShowMainSettings(), true;
  if (method == "CloseSettingsWindow") return CloseSettingsWindow(), true;
  if (method == "ZoomSliderPressed") return ZoomSliderPressed(), true;
  if (method == "ZoomSlider") return ZoomSlider(), true;
  if (method == "ButtonUp") return ButtonUp(), true;
  return false;
}
