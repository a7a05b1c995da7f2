#pragma once
// The player's view and hands in a mission: turns the rifle with one finger, enters and leaves
// the scope, zooms by pinch or slider, holds the breath, sways and kicks the rifle, measures the
// distance to the aimed point, lights up shootable objects under the cross-hair, points arrows at
// alarmed bodyguards and the main target, and carries the fire, reload, breath, zoom and pause
// buttons.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/mission/bullets.h"
#include "game/profile/game_settings.h"
#include "game/targets/ports/mission_view.h"
#include "game/workshop/item_info.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

class gunScript;
class Scope;
class GameRunner;
class GetedPointstSc;
class myLodGroup;

class ControlCamera : public plat::ComponentT<ControlCamera, MissionView> {
 public:
  static constexpr std::string_view kTypeName = "ControlCamera";
  static constexpr float holdBreathAnimationRotation = 0.01f;
  static constexpr float animationSpeedNormal = 0.2f;
  static constexpr float animationSpeedHoldBreath = 0.04f;
  // The physics step at normal game speed; holding the breath runs it at 0.3 of this.
  static constexpr float kPhysicsStep = 0.02f;
  static constexpr float kHoldBreathSpeed = 0.3f;
  static constexpr float kPinchPixelsPerStep = 30;
  // The scope material's turn inputs (yaw, pitch), which follow the rifle's pivot.
  static constexpr std::string_view kScopeMatYaw = "Vector1_65bc54f1383a434e990d4190801c0719";
  static constexpr std::string_view kScopeMatPitch = "Vector1_c4bc9eb895b74608a54989c3e285aed9";

  // --- state
  bool onPause = false;
  bool onFirescrean = false;  // scope view with the fire controls up
  bool zoomIn = false;        // looking through the scope
  bool canMove = false, canRotate = false;
  bool canZoom = true;
  bool onbutton = true;  // a button press owns the current touch
  bool animationRunning = false;
  bool Reloading = false;
  bool ScopeTipeChos = false;
  bool ZoomWithslider = true;
  bool noUseZoom = true;
  bool minBulletsUset = true;
  bool closeMainZoomButton = false;
  // A map without a loading screen shows the hands as soon as it starts.
  bool showHandsOnStart = false;

  // --- counters and look
  int minAlowdBullets = -1;
  float xAngle = 0, yAngle = 0;  // yaw and pitch wanted, degrees
  float minRotate = -40, maxRotate = 42;
  float scopeMoveSpeed = 6;
  float scopeMoveSpeedCalX = 0, scopeMoveSpeedCalY = 0;  // degrees per pixel

  // --- sway and recoil
  float gunIdleAnimationRotation = 0.03f;
  float normalIdleAnimationRotation = 0.03f;
  float maxGunStability = 0.01f, minGunStability = 0.001f;
  float animationSpeed = 0.2f;
  float odstopanjeDoTockeAnimacijaIdle = 0.005f;
  int countMovedBallsGunIdle = 0;
  plat::Vec3 gunPositionGoTo;
  plat::Vec3 RecoilRotation_Aim{-2, 1, 0.5f};
  plat::Vec3 CurrentRecoil1, RotationOutput;
  float RotationDampTime = 9;
  float Recoil1 = 0;

  // --- readouts
  int vind = 0;
  GameSettings::gameDiffic dificulty = GameSettings::gameDiffic::Easy;
  float currentZoom = 0;
  float scopeRadious = 450;
  float maxHeightOfAir = 86.58514f, minHeightOfAir = 0;
  float breathBarHeight = 0;
  std::vector<plat::Material*> gloweMaterial;
  std::vector<plat::Ref<plat::GameObject>> arrowsOnScrean;
  plat::Ref<plat::GameObject> mainTargetMarker;
  std::vector<Bullets> gunBulletList;

  // --- references (scene-set unless found)
  plat::Ref<plat::Component> runner;        // the GameRunner
  plat::Ref<plat::GameObject> rifflePivot;  // turned by touch; the view controller's parent when empty
  plat::Ref<plat::GameObject> zoomButton, fireButtons, FireScope;
  plat::Ref<plat::RectTransform> breathingImage;  // "ReadImageBreath" under "holdBreathIcon"
  plat::Ref<plat::Text> bulletText;               // "bulletsText" under "ReloadButton"
  plat::Ref<plat::Text> vindText, score;
  plat::Ref<plat::GameObject> targetStatusArrow, mainTagetOnScopeIcone, noBulletsImage;
  plat::Ref<plat::GameObject> noBulletsShown;
  const plat::AudioClip* noBulletInGunSound = nullptr;
  plat::Ref<plat::GameObject> guideZoomImage, ChooseScopeTypeWindow, settingsOriginal, pSettingsWindow;
  plat::Ref<plat::GameObject> pauseMenu;
  const plat::Material* scopeMat = nullptr;
  plat::Ref<plat::Slider> zoomSlider;
  plat::Ref<plat::Text> zoomSliderText;
  plat::Ref<plat::GameObject> SafePanelOnCanvas, canvas;
  plat::Ref<plat::GameObject> gunAimPoint, startPointGunPoint, testPoint;
  plat::Ref<plat::AimRig> aimRig;
  plat::Ref<GetedPointstSc> getedPointsPintTextSistem;
  plat::Ref<plat::AudioSource> audioSource;
  std::vector<plat::Ref<myLodGroup>> myLodTargetL;

  // The rifle chosen in the hub and its magazine; set before the map starts.
  std::optional<itemInfo> rifle;
  std::optional<int> magazineBullets;

  // --- hooks
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

  // --- buttons
  void ZoomFunction();
  bool Fire();
  bool Reload();
  void HoldBreath();
  void PouseGame();
  void Resume();
  void Restart();
  void Quit();
  void ShowMainSettings();
  void CloseSettingsWindow();
  void ZoomSliderPressed();
  void ZoomSlider();
  void ButtonUp() { onbutton = false; }

  // --- called by others
  void HoldBreath(bool hold) override;
  float setBreathingAirValue(float procent) override;
  void playSound(const plat::AudioClip* clip) override;
  // Stops what the view controller's audio source plays.
  void StopPlayingSound();
  // Unloads the view controller's own sounds (the empty-rifle click and its source's clip).
  void RemoveSounds() override;
  // Fits the safe-area panel again when the screen's safe area or size has changed.
  void CheckScreenOrentation();
  void printScore(int score, const std::string& text) override;
  void ShowHandsAndGun(bool enabled) override;
  void onEndOfReload() override;
  void onEndWindow() override;
  void onRestart() override;
  void setArrowsOnScrean(int count) override;
  void ShowMainTargetIconeOnScope() override;
  void SetVisibleZoomSlider(bool visible) override;
  void setScopeBlure(const plat::Texture* picture) override;
  MainGunClass* gun() const override;
  gunScript* rifleScript() const { return gun_.get(); }
  Scope* scope() const { return scope_.get(); }
  // The score line as shown: the score followed by " points".
  const std::string& scoreText() const { return scoreText_; }
  // Horizontal and vertical look speeds for the current zoom and sensitivity.
  void calculateZoomSpeed();
  // Mounts the hands-and-rifle model of the chosen rifle's family under the rifle point in place
  // of the scene's rifle, which hands it its scope and main camera; the rifle's own animation set
  // then plays its cycle. Returns the mounted rifle, or nullptr when no "Hands/" model fits.
  gunScript* LoadArms();
  // Steadiness and recoil return from the rifle's (and bipod's) ratings.
  void setSteadiness(float stability, float recoil);

  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override;

 private:
  GameRunner* theRunner() const;
  const GameSettings& settings() const;
  void findSceneParts();
  void setFireScrean(bool on);
  void updateBulletText();
  void aimRay();
  void readInput();
  void turnRifle();
  void pinch(const plat::Touch& a, const plat::Touch& b);
  void updateArrows(plat::Vec3 aimed);
  void placeEdgeMarker(plat::GameObject& marker, plat::Vec3 world, plat::Vec3 aimed);
  void highlight(plat::GameObject& hit);
  void levelOfDetail();
  void GunAimIdle();
  void recoilReturn();
  plat::Camera* aimCamera() const;
  plat::Routine releaseGlow();
  plat::Routine openingAnimation();
  plat::Routine blendAimRig();
  plat::Routine blendInAimRig();
  void fitSafeArea();
  plat::Routine releaseBreathAfterShot();
  plat::Routine showNoBullets();

  plat::Ref<gunScript> gun_;
  plat::Ref<Scope> scope_;
  std::optional<GameSettings> settings_;
  bool debug_ = false;
  double lastShot_ = 0, lastZoom_ = 0;
  bool turnAllowed_ = true;  // cleared by a pinch, the slider or a shot until the fingers lift
  bool sliderInUse_ = false;
  bool pinching_ = false;
  float lastPinch_ = 0;
  int trackedFinger_ = -1;
  plat::Vec2 touchStart_;
  float startX_ = 0, startY_ = 0;
  bool glowReleasing_ = false;
  plat::Material* glowNow_ = nullptr;  // the material under the cross-hair now
  bool choiceShown_ = false;
  std::string scoreText_;
  plat::Rect fittedSafeArea_{-1, -1, -1, -1};  // the safe area and screen size last fitted to
  plat::Vec2 fittedScreen_;
};
