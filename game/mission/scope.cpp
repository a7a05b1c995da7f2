/*
 * Keeps the scope's zoom value and carries it to the cameras and the text. The step, the slider
 * and Create each write curentZoom first, then call the zoomInOrOut without arguments and
 * setZoomText, which both read it. Two routines separately move the field of view of the player's
 * camera, steered by breathHeld, which is set from outside.
 */
#include "game/mission/scope.h"

#include <cmath>
#include <cstdio>

#include "game/profile/find.h"
#include "platform/physics/layers.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"

void Scope::visitFields(plat::FieldVisitor& v) {
  v("spownPoint", spownPoint)("scopeImag", scopeImag)("scopeImagOnMap", scopeImagOnMap)("left", left)(
      "up", up)("MinZoom", MinZoom)("MaxZoom", MaxZoom)("scopeWievCamera", scopeWievCamera)(
      "scopeCamera", scopeCamera)("scopeCameraUI", scopeCameraUI)("curentZoom", curentZoom)(
      "zoomText", zoomText)("distanceText", distanceText)("timeToZoom", timeToZoom)(
      "hideScopeObjects", hideScopeObjects)("hideScopeLens", hideScopeLens);
}

plat::Camera* Scope::scopeCam() {
  // The tagged child is looked up once and kept; a failed lookup returns null and is tried again
  // on the next call, so callers check the result.
  if (!scopeCamera)
    if (plat::Transform* t = find::findChildBayTag("ScopeCam", transform()))
      scopeCamera = t->object().getComponent<plat::Camera>();
  return scopeCamera.get();
}

void Scope::Create(bool lowGraphics) {
  curentZoom = float(MinZoom);
  zoomInOrOut();
  setZoomText();
  HideScopeObjects(true);
  if (lowGraphics && scopeCameraUI) {
    if (scopeWievCamera) {
      auto& stack = scopeWievCamera->overlayStack();
      // Comes before the destroy and reset below: the match needs scopeCameraUI's pointer, and the
      // stack would otherwise keep an entry for the dropped camera.
      std::erase_if(stack, [&](const plat::Ref<plat::Camera>& c) { return c.get() == scopeCameraUI.get(); });
    }
    plat::destroy(scopeCameraUI->object());
    scopeCameraUI.reset();
    // Adds the UI bit and keeps the layers the camera already draws.
    if (plat::Camera* c = scopeCam()) c->setCullingMask(c->cullingMask() | (1u << plat::Layers::UI));
  }
}

bool Scope::zoomInOrOut(float i, float t) {
  if (i == 0) return false;
  float z = curentZoom + i;
  if (float(MinZoom) <= z && z <= float(MaxZoom) && t >= timeToZoom) {
    curentZoom = z;
  } else if (t < 0.05f) {
    return false;
  } else {
    // A step past the range lands on its end instead of being refused: from 43.5 a step of 1 gives
    // 44.5, which becomes 44.
    curentZoom = z < float(MinZoom) ? float(MinZoom) : float(MaxZoom);
  }
  zoomInOrOut();
  setZoomText();
  return true;
}

std::string Scope::zoomInOrOutSlider(float v) {
  // With the default range 40 to 44, v = 0.5 gives zoom 42, a field of view of 18 and the text
  // "4x". The value is not clamped, so v must stay within 0 to 1.
  curentZoom = float(MinZoom) + float(MaxZoom - MinZoom) * v;
  zoomInOrOut();
  setZoomText();
  return zoomLabel();
}

void Scope::zoomInOrOut() {
  float fov = kFieldOfViewAtZoomZero - curentZoom * float(ZoomMultiplay);
  if (plat::Camera* c = scopeCam()) c->setFieldOfView(fov);
  if (scopeCameraUI) scopeCameraUI->setFieldOfView(fov);
}

std::string Scope::CalculateZoom() const {
  // Half-way tenths round to even, as the shown power always has.
  double tenths = std::nearbyint((double(curentZoom) - kShownPowerOffset) * 10);
  char buf[32];
  // Whole powers drop the decimal: zoom 40 gives 20 tenths and "2", while zoom 40.25 gives 22.5
  // tenths, rounded to 22 and shown as "2.2".
  if (std::fmod(tenths, 10) == 0)
    std::snprintf(buf, sizeof buf, "%.0f", tenths / 10);
  else
    std::snprintf(buf, sizeof buf, "%.1f", tenths / 10);
  return buf;
}

void Scope::setZoomText() {
  if (zoomText) zoomText->setText(zoomLabel());
}

void Scope::setDistanceText(float distance) {
  if (distanceText) distanceText->setText(std::to_string(std::lround(distance)) + "m");
}

void Scope::HideScopeObjects(bool setActive) {
  for (auto& o : hideScopeObjects)
    if (o) o->setActive(setActive);
  for (auto& o : hideScopeLens)
    if (o) o->setActive(setActive);
}

plat::Routine Scope::HoldBreathZoomCameraIn(float toZoomIn) {
  while (scopeWievCamera && scopeWievCamera->fieldOfView() > toZoomIn && breathHeld) {
    co_await plat::waitSeconds(0.02f);
    // The camera may go or the breath be released during the wait, so both are checked again
    // before the camera is touched.
    if (!scopeWievCamera || !breathHeld) break;
    scopeWievCamera->setFieldOfView(scopeWievCamera->fieldOfView() - 0.1f);
  }
}

plat::Routine Scope::HoldBreathZoomCameraOUT(float toZoomOut) {
  while (scopeWievCamera && scopeWievCamera->fieldOfView() < toZoomOut && !breathHeld) {
    co_await plat::waitSeconds(0.002f);
    if (!scopeWievCamera || breathHeld) break;
    // The last step is cut to toZoomOut so that widening never overshoots the view it returns to.
    scopeWievCamera->setFieldOfView(std::min(toZoomOut, scopeWievCamera->fieldOfView() + 0.3f));
  }
}
