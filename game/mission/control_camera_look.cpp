// ControlCamera: the gestures to look and zoom (one finger turns the rifle, two pinch the zoom,
// Q and E zoom in the debug build), the look speeds they follow, and the turn of the rifle.

#include <cmath>

#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/scope.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/time/clock.h"

using plat::Vec2;

// Sets the look speeds in degrees per pixel. Unscoped on a screen 1800 pixels wide, 90 / 1800
// gives 0.05, so a swipe across the full width turns 90 degrees. Scoped, the speed falls as the
// zoom grows. It has to run again after each change of curentZoom, and a zoom of 0 takes the
// unscoped speed so that nothing is divided by it.
void ControlCamera::calculateZoomSpeed() {
  float zoom = scope_ ? scope_->curentZoom : 0;
  bool scoped = zoomIn && zoom != 0;
  int s = settings().sensitivity;
  float w = float(plat::Screen::width()), h = float(plat::Screen::height());
  // The vertical speed takes half the sensitivity in whole numbers, as it always has.
  scopeMoveSpeedCalX = (scoped ? float(s) / zoom * scopeMoveSpeed : 90.f) / w;
  scopeMoveSpeedCalY = (scoped ? float(s / 2) / zoom * scopeMoveSpeed : 45.f) / h;
}

void ControlCamera::readInput() {
  GameRunner* r = theRunner();
  if (debug_ && scope_ && zoomIn && canZoom) {
    float step = plat::Input::getKey(plat::Key::Q) ? 0.5f : plat::Input::getKey(plat::Key::E) ? -0.5f : 0.f;
    double now = plat::Time::time();
    // The scope gets the seconds since the last accepted step. lastZoom_ moves only when a step is
    // accepted, so refused tries do not restart the wait.
    if (step != 0 && scope_->zoomInOrOut(step, float(now - lastZoom_))) {
      lastZoom_ = now;
      currentZoom = scope_->curentZoom;
      calculateZoomSpeed();
      if (r) r->noUseZoom(false);
    }
  }
  auto touches = plat::Input::touches();
  // The locks open only once every finger is up. After a pinch turnAllowed_ stays false until
  // then, so a finger left on the glass cannot swing the rifle.
  if (touches.empty()) {
    onbutton = false;
    canZoom = true;
    turnAllowed_ = true;
    sliderInUse_ = false;
    trackedFinger_ = -1;
    return;
  }
  if (touches.size() == 1) {
    const plat::Touch& t = touches[0];
    if (onbutton || !turnAllowed_) return;
    // A new finger sets a new anchor from the present angles, so the rifle does not jump when the
    // drag begins.
    if (t.phase == plat::TouchPhase::Began || t.fingerId != trackedFinger_) {
      trackedFinger_ = t.fingerId;
      touchStart_ = t.position;
      startX_ = xAngle;
      startY_ = yAngle;
    } else if (t.phase == plat::TouchPhase::Moved) {
      // Angles are counted from the anchor, not added up per frame. With startY_ at 10 and 0.05
      // degrees per pixel, a rise of 200 in position.y gives 0.
      yAngle = plat::mathf::clamp(startY_ - (t.position.y - touchStart_.y) * scopeMoveSpeedCalY, -50.f, 50.f);
      xAngle = plat::mathf::clamp(startX_ + (t.position.x - touchStart_.x) * scopeMoveSpeedCalX, minRotate,
                                  maxRotate);
    }
    return;
  }
  // With two fingers down no single finger is tracked, so the next one-finger drag has to take a
  // new anchor.
  trackedFinger_ = -1;
  if (zoomIn && canZoom && !sliderInUse_) pinch(touches[0], touches[1]);
}

void ControlCamera::pinch(const plat::Touch& a, const plat::Touch& b) {
  float now = Vec2::distance(a.position, b.position);
  // Taking off each finger's last movement gives the distance one frame earlier; a positive
  // difference means the fingers moved apart.
  float before = Vec2::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
  float step = plat::mathf::clamp((now - before) / kPinchPixelsPerStep, -1.f, 1.f);
  GameRunner* r = theRunner();
  double t = plat::Time::time();
  if (!scope_) return;
  if (scope_->zoomInOrOut(step, float(t - lastZoom_))) {
    currentZoom = scope_->curentZoom;
    calculateZoomSpeed();
    lastZoom_ = t;
    noUseZoom = false;
    if (r) r->noUseZoom(false);
    turnAllowed_ = false;
  }
  bool above = scope_->curentZoom > float(scope_->MinZoom);
  if (r) r->noUseZoom(above);
  if (above && guideZoomImage) plat::destroy(*guideZoomImage);
}

void ControlCamera::turnRifle() {
  plat::Transform* pivot = rifflePivot ? &rifflePivot->transform() : transform().parent();
  if (!pivot) return;
  plat::Quat want = plat::Quat::euler(yAngle, xAngle, 0);
  // Each call covers 9 percent of the turn still left: 10 degrees off become 9.1, then about 8.3.
  // The pace therefore depends on how often this is called.
  pivot->setLocalRotation(plat::Quat::slerp(pivot->localRotation(), want, 0.09f));
  if (scopeMat) {
    auto* m = const_cast<plat::Material*>(scopeMat);
    // The material gets raw quaternion parts, not degrees.
    plat::Quat q = pivot->localRotation();
    m->setFloat(kScopeMatYaw, q.y);
    m->setFloat(kScopeMatPitch, -q.x);
  }
}
