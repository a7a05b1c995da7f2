/*
 * Fits screen canvases to the screen and tells, from the CanvasGroups on an object and its
 * ancestors, whether it may be hit or used. awake() registers the canvas and does the first fit;
 * later fits return early until the screen size changes.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/render/screen.h"
#include "platform/ui/ui_system.h"

namespace plat {

namespace {
constexpr std::string_view kModeNames[] = {"Screen", "World"};
}
std::span<const std::string_view> enumNames(Canvas::Mode) { return kModeNames; }

Vec2 Canvas::size() const {
  auto* rt = object().getComponent<RectTransform>();
  return rt ? rt->size() : Vec2{};
}

void Canvas::awake() {
  UiSystem::of(*object().world()).addCanvas(*this);
  // Must precede the fit, which uses the RectTransform without a null check.
  if (!object().getComponent<RectTransform>()) object().addComponent<RectTransform>();
  if (mode == Mode::Screen) fitToScreen({float(Screen::width()), float(Screen::height())});
}

void Canvas::fitToScreen(Vec2 screen) {
  if (mode != Mode::Screen || screen == fittedScreen_) return;
  fittedScreen_ = screen;
  float ref = referenceResolution.x > 0 && referenceResolution.y > 0 ? 1.f : 0.f;
  if (ref > 0) {
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    // Blends the two ratios as logarithms: a 3840x1080 screen against 1920x1080 at match 0.5 gives
    // lw 1, lh 0 and a scale of 2^0.5, about 1.41.
    scaleFactor_ = std::pow(2.f, lw + (lh - lw) * mathf::clamp01(matchWidthOrHeight));
  } else {
    scaleFactor_ = 1;
  }
  auto* rt = object().getComponent<RectTransform>();
  transform().setLocalPosition({screen.x / 2, screen.y / 2, 0});
  transform().setLocalRotation(Quat::identity());
  transform().setLocalScale({scaleFactor_, scaleFactor_, 1});
  rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->setPivot({0.5f, 0.5f});
  // Dividing by the scale makes the scaled rectangle cover the screen: 3840 pixels at scale 2 are
  // 1920 units.
  rt->setSizeDelta(screen / scaleFactor_);
}

bool raycastsAllowed(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parentObject())
    for (auto* g : o->getComponents<CanvasGroup>())
      if (g->isActiveAndEnabled() && !g->blocksRaycasts) return false;
  return true;
}

bool groupsInteractable(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parentObject())
    for (auto* g : o->getComponents<CanvasGroup>())
      if (g->isActiveAndEnabled() && !g->interactable) return false;
  return true;
}

}  // namespace plat
