#pragma once
// The screen of the current world: its size in pixels (origin bottom left) and the safe area that
// notches and rounded corners leave. The engine sets them; game code reads them.

#include "platform/core/math.h"

namespace plat::Screen {

int width();
int height();
// The whole screen unless the device reported a smaller safe area.
Rect safeArea();
void setSize(int width, int height);  // sizes below one pixel count as one
void setSafeArea(Rect area);
void resetSafeArea();

}  // namespace plat::Screen
