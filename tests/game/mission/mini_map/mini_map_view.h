#pragma once
// MiniMap's view controller and mission interface: the scope on the rifle, the fire controls,
// zoom button and slider, breath bar, score and wind texts, popups, pause menu, arrows and the
// won and lost windows with their top-list rows.

#include "game/mission/control_camera.h"
#include "platform/scene/world.h"

namespace minimap {

// The end windows and the top-list row (templates, made once per world).
void buildEndWindowTemplates(plat::World& world);
// Puts the view controller on viewObject and the scope on the rifle (whose "ScopeCam" child is
// moved under the scope), and lays out the mission interface under canvas.
ControlCamera& buildViewController(plat::World& world, plat::Scene& scene, plat::GameObject& canvas,
                                   plat::GameObject& viewObject, plat::GameObject& rifle);

}  // namespace minimap
