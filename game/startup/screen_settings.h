#pragma once
// Fits a user-interface panel to the device's safe area, the part of the screen that notches and
// rounded corners leave free.

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace ScreenSettings {

// Anchors the panel to the safe area as shares of the canvas's pixel size; currentSafeArea
// receives the area used. Nothing without a panel.
void ApplySafeArea(plat::GameObject* panel, const plat::Canvas& canvas, plat::Rect& currentSafeArea);

}  // namespace ScreenSettings
