#pragma once
// The scope on the rifle: its zoom range (zoom values, not magnifications), the scope camera's
// field of view, the zoom and distance texts, and the narrowing of the view while the breath is
// held.

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

class Scope : public plat::ComponentT<Scope> {
 public:
  static constexpr std::string_view kTypeName = "Scope";
  static constexpr int ZoomMultiplay = 1;
  // The field of view of a zoom z is kFieldOfViewAtZoomZero − z; the shown power is z − 38.
  static constexpr float kFieldOfViewAtZoomZero = 60;
  static constexpr float kShownPowerOffset = 38;

  plat::Ref<plat::GameObject> spownPoint;
  const plat::Texture* scopeImag = nullptr;
  const plat::Texture* scopeImagOnMap = nullptr;
  int left = 0, up = 0;  // offsets of the content, not used in aiming
  int MinZoom = 40;
  int MaxZoom = 44;
  plat::Ref<plat::Camera> scopeWievCamera;  // the camera the player looks through
  plat::Ref<plat::Camera> scopeCamera;      // child tagged "ScopeCam"; found when empty
  plat::Ref<plat::Camera> scopeCameraUI;    // optional
  float curentZoom = 0;
  plat::Ref<plat::Text> zoomText, distanceText;
  float timeToZoom = 0.05f;
  std::vector<plat::Ref<plat::GameObject>> hideScopeObjects;
  std::vector<plat::Ref<plat::GameObject>> hideScopeLens;
  // Whether the player holds the breath; the view controller keeps it, the narrowing reads it.
  bool breathHeld = false;

  // Start of the run: the smallest zoom, its text, the scope's objects shown. On the two lowest
  // graphics levels the interface camera is dropped and the scope camera draws the "UI" layer.
  void Create(bool lowGraphics = false);
  // One zoom step of `increment` taken `time` seconds after the last one; false when refused.
  bool zoomInOrOut(float increment, float time);
  // The slider at v (0..1) sets the zoom directly; returns the zoom text.
  std::string zoomInOrOutSlider(float value);
  // Applies the current zoom to the cameras.
  void zoomInOrOut();
  void setZoomText();
  void setDistanceText(float distance);
  void HideScopeObjects(bool setActive);
  plat::Routine HoldBreathZoomCameraIn(float toZoomIn);
  plat::Routine HoldBreathZoomCameraOUT(float toZoomOut);
  // The shown power without the "x": (zoom − 38) to one decimal ("2", "2.5").
  std::string CalculateZoom() const;
  // The zoom text: CalculateZoom() + "x".
  std::string zoomLabel() const { return CalculateZoom() + "x"; }
  plat::Camera* scopeCam();

  void visitFields(plat::FieldVisitor& v) override;
};
