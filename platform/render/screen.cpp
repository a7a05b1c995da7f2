/*
 * Reads and writes the size and safe area held by whichever render system is current, and keeps
 * nothing of its own.
 */
#include "platform/render/screen.h"

#include <algorithm>

#include "platform/render/render_system.h"

namespace plat::Screen {

int width() { return RenderSystem::current().screenWidth; }
int height() { return RenderSystem::current().screenHeight; }

Rect safeArea() {
  auto& s = RenderSystem::current();
  // The fallback is built on each call, so it follows later size changes.
  return s.safeArea ? *s.safeArea : Rect{0, 0, float(s.screenWidth), float(s.screenHeight)};
}

void setSize(int w, int h) {
  auto& s = RenderSystem::current();
  s.screenWidth = std::max(1, w);
  s.screenHeight = std::max(1, h);
}

void setSafeArea(Rect area) { RenderSystem::current().safeArea = area; }
void resetSafeArea() { RenderSystem::current().safeArea.reset(); }

}  // namespace plat::Screen
