#pragma once
// "MiniMap", the small mission map built in code: the firing rig with a plain rifle's animations,
// the runner with its templates and the day or night lighting, five people on their routes
// (Frank_Lee, bodyguards G1 and G2, civilians C1 and C2), six hide points, surfaces of each
// material, a window, two barrels, an electric box powering two of the three lamps, a hanging
// crate, a door, a stairs volume, a hidden-body volume and a removal volume, on a baked
// navigation mesh. A content file will replace it; the builder keeps to the same names and
// structure.

#include "platform/scene/world.h"

namespace minimap {

inline constexpr const char* kSceneName = "MiniMap";

// Builds the map into scene (made active for the build). Templates are made once per world.
void buildMiniMap(plat::World& world, plat::Scene& scene);
// The runner's templates (objective list and check box, count-down text, end windows, blood
// pool, holes, sparks, tracer and flash); made once per world.
void buildRunnerTemplates(plat::World& world);

}  // namespace minimap
