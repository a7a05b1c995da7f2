#pragma once
// The world's navigation: its mesh and the agents that walk on it (moved after routines).

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/world.h"

namespace plat {

class NavSystem final : public WorldSystem {
 public:
  static NavSystem& of(World& world);
  static NavSystem* current();

  void setMesh(std::shared_ptr<NavigationMesh> mesh) { mesh_ = std::move(mesh); }
  const NavigationMesh* mesh() const { return mesh_.get(); }
  std::shared_ptr<NavigationMesh> sharedMesh() const { return mesh_; }

  void afterRoutines(float deltaTime) override;
  void add(NavAgent& agent);
  void remove(NavAgent& agent);
  std::size_t agentCount() const { return agents_.size(); }

 private:
  std::shared_ptr<NavigationMesh> mesh_;
  std::vector<NavAgent*> agents_;  // in enable order
};

namespace NavMesh {
// The nearest point on the current world's mesh within maxDistance (horizontally and vertically).
std::optional<Vec3> samplePosition(Vec3 near, float maxDistance);
}  // namespace NavMesh

}  // namespace plat
