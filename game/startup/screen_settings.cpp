/*
 * Turns the device's safe area from pixels into anchor fractions of the canvas and lays the panel
 * out again at once.
 */
#include "game/startup/screen_settings.h"

#include <algorithm>

#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace ScreenSettings {

void ApplySafeArea(plat::GameObject* panel, const plat::Canvas& canvas, plat::Rect& currentSafeArea) {
  if (!panel) return;
  auto* rect = panel->getComponent<plat::RectTransform>();
  if (!rect) return;
  // A screen canvas covers the screen, so its pixel size is the screen's.
  plat::Vec2 pixels = canvas.mode == plat::Canvas::Mode::Screen
                          ? plat::Vec2{float(plat::Screen::width()), float(plat::Screen::height())}
                          : canvas.size() * canvas.scaleFactor();
  // At least one pixel each, so a canvas without a size cannot cause a division by zero.
  float w = std::max(pixels.x, 1.f), h = std::max(pixels.y, 1.f);
  plat::Rect area = plat::Screen::safeArea();
  currentSafeArea = area;
  // On a canvas 1000 pixels wide, an area from x 50 to 950 gives the anchors 0.05 and 0.95.
  rect->setAnchors({area.x / w, area.y / h}, {area.xMax() / w, area.yMax() / h});
  rect->applyLayout();
}

}  // namespace ScreenSettings
