#pragma once
// Bakes the navigation mesh of a map from its own geometry when the map starts: every static,
// solid box and mesh collider below this object (people and other moving bodies excluded) is
// walkable geometry; their tops are where agents walk. The bake is cached by the geometry and
// the settings, in memory and, when the data folder can take it, in a file there, so loading the
// same map again (or on the next run) does not bake again.

#include <string>

#include "platform/nav/nav_mesh.h"
#include "platform/scene/game_object.h"

namespace plat {

class NavMeshSurface : public ComponentT<NavMeshSurface> {
 public:
  static constexpr std::string_view kTypeName = "NavMeshSurface";
  // Runs before the map's own components, so agents find the mesh when they start.
  static constexpr int kExecutionOrder = -2000;

  NavBakeSettings settings;
  bool cacheOnDisk = true;

  // The geometry the surface would bake now.
  NavGeometry collectGeometry() const;
  // Bakes (or takes from a cache) and hands the mesh to the world's navigation; false when the
  // geometry has no walkable surface.
  bool build();
  // Key of a bake: changes with any vertex, triangle or setting.
  static std::string cacheKey(const NavGeometry& geometry, const NavBakeSettings& settings);
  bool lastBuildFromCache() const { return fromCache_; }

  void awake() override { build(); }
  void visitFields(FieldVisitor& v) override {
    v("cellSize", settings.cellSize)("cellHeight", settings.cellHeight)("agentHeight", settings.agentHeight)(
        "agentRadius", settings.agentRadius)("agentMaxClimb", settings.agentMaxClimb)(
        "agentMaxSlope", settings.agentMaxSlope)("cacheOnDisk", cacheOnDisk);
  }

 private:
  bool fromCache_ = false;
};

}  // namespace plat
