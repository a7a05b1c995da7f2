#pragma once
// A navigation agent: moves its object's position along straight paths on the world's navigation
// mesh at a constant speed. It never turns the object (the character motor does that).
//
// Paths are computed at once by setDestination. Each frame (after routines) an agent that has a
// path and is not stopped walks speed * dt along it; the last step lands exactly on the final
// corner, which is the destination itself when it lies on the mesh. The agent halts once its
// remaining distance is strictly below the stopping distance (or zero). A stopped ("held") agent
// keeps its path and remaining distance and wants no velocity. Disabling drops the path; enabling
// binds the agent to the mesh where its object stands, so it can be carried while disabled.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/component.h"

namespace plat {

class NavSystem;

class NavAgent final : public ComponentT<NavAgent> {
 public:
  static constexpr std::string_view kTypeName = "NavAgent";
  // How far from the object (and from a destination) the mesh is looked for.
  static constexpr Vec3 kSearchExtents{2, 4, 2};

  NavAgent() = default;
  NavAgent(const NavAgent& o);
  ~NavAgent() override;

  // False when disabled, off the mesh, or the destination has no mesh near it.
  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  // Along the rest of the path; 0 without a path.
  float remainingDistance() const { return remaining_; }
  // Toward the next corner at speed(); zero when stopped, halted or without a path.
  Vec3 desiredVelocity() const;
  bool isOnNavMesh() const { return bound_.has_value(); }

  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float d) { stoppingDistance_ = d; }
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }
  float baseOffset() const { return baseOffset_; }

  void visitFields(FieldVisitor& v) override {
    v("speed", speed_)("stoppingDistance", stoppingDistance_)("acceleration", acceleration_)(
        "angularSpeed", angularSpeed_)("radius", radius_)("height", height_)("baseOffset", baseOffset_);
  }
  void onEnable() override;
  void onDisable() override;

  // One frame of walking (called by the navigation system).
  void step(float dt);

 private:
  bool halted() const;
  bool bind();
  bool planTo(Vec3 target);
  void recomputeRemaining();
  void writePosition();

  float speed_ = 3.5f;
  float stoppingDistance_ = 0;
  float acceleration_ = 8;    // from content; the agent walks at constant speed
  float angularSpeed_ = 120;  // from content; the agent does not turn
  float radius_ = 0.5f;
  float height_ = 2;
  float baseOffset_ = 0;
  bool stopped_ = false;

  NavSystem* system_ = nullptr;
  std::optional<NavigationMesh::Point> bound_;  // where the agent stands on the mesh
  const NavigationMesh* boundMesh_ = nullptr;
  Vec3 written_;  // object position after the last move
  std::vector<Vec3> corners_;
  std::size_t next_ = 0;
  Vec3 destination_;
  bool hasPath_ = false;
  float remaining_ = 0;
};

}  // namespace plat
