/*
 * Plans a path on the navigation mesh and walks the object along it. setDestination binds the
 * agent if needed, planTo fills corners_, and each step spends its distance on them, then
 * refreshes remaining_ and writes the object's position. written_ holds the object position last
 * seen; when it no longer matches, or the system has another mesh, the agent binds again before
 * going on.
 */
#include "platform/nav/nav_agent.h"

#include "platform/nav/nav_system.h"
#include "platform/scene/game_object.h"

namespace plat {

// Copies the settings and the stopped flag only; the copy has no system, binding or path until its
// own onEnable runs.
NavAgent::NavAgent(const NavAgent& o)
    : ComponentT(o),
      speed_(o.speed_),
      stoppingDistance_(o.stoppingDistance_),
      acceleration_(o.acceleration_),
      angularSpeed_(o.angularSpeed_),
      radius_(o.radius_),
      height_(o.height_),
      baseOffset_(o.baseOffset_),
      stopped_(o.stopped_) {}

NavAgent::~NavAgent() {
  if (system_) system_->remove(*this);
}

void NavAgent::onEnable() {
  if (World* w = object().world()) {
    system_ = &NavSystem::of(*w);
    system_->add(*this);
  }
  bind();
}

void NavAgent::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
  bound_.reset();
  boundMesh_ = nullptr;
  corners_.clear();
  next_ = 0;
  hasPath_ = false;
  remaining_ = 0;
}

bool NavAgent::bind() {
  bound_.reset();
  boundMesh_ = system_ ? system_->mesh() : nullptr;
  if (!boundMesh_) return false;
  // The mesh is searched at the feet, baseOffset_ below the object. Binding does not move the
  // object.
  Vec3 feet = transform().position() - Vec3{0, baseOffset_, 0};
  bound_ = boundMesh_->nearest(feet, kSearchExtents);
  written_ = transform().position();
  return bound_.has_value();
}

bool NavAgent::planTo(Vec3 target) {
  auto end = boundMesh_->nearest(target, kSearchExtents);
  if (!end) return false;
  // Planned into a local first, so a plan that fails leaves the previous path in place.
  auto corners = boundMesh_->straightPath(*bound_, *end);
  if (corners.empty()) return false;
  corners_ = std::move(corners);
  next_ = 0;
  // Detour's first corner is the start itself.
  while (next_ + 1 < corners_.size() && Vec3::distance(corners_[next_], bound_->position) <= 1e-6f) ++next_;
  // This can be the closest reachable point rather than the target that was asked for.
  destination_ = corners_.back();
  hasPath_ = true;
  recomputeRemaining();
  return true;
}

bool NavAgent::setDestination(Vec3 target) {
  if (!isActiveAndEnabled() || !system_) return false;
  // Rebind when the mesh changed or the object was moved by someone else.
  if (!bound_ || boundMesh_ != system_->mesh() || !(transform().position() == written_)) {
    if (!bind()) return false;
  }
  return planTo(target);
}

void NavAgent::recomputeRemaining() {
  if (!hasPath_ || !bound_) {
    remaining_ = 0;
    return;
  }
  float sum = 0;
  Vec3 at = bound_->position;
  for (std::size_t i = next_; i < corners_.size(); ++i) {
    sum += Vec3::distance(at, corners_[i]);
    at = corners_[i];
  }
  remaining_ = sum;
}

bool NavAgent::halted() const {
  // The test against zero is needed because the strict comparison never holds for a stopping
  // distance of 0.
  return !hasPath_ || remaining_ <= 0 || next_ >= corners_.size() || remaining_ < stoppingDistance_;
}

Vec3 NavAgent::desiredVelocity() const {
  if (stopped_ || halted() || !bound_ || !isActiveAndEnabled()) return Vec3::zero();
  return (corners_[next_] - bound_->position).normalized() * speed_;
}

void NavAgent::writePosition() {
  Vec3 p = bound_->position;
  transform().setPosition({p.x, p.y + baseOffset_, p.z});
  // Read back rather than taken from p, so the exact comparisons in setDestination and step use
  // what the transform itself reports.
  written_ = transform().position();
}

void NavAgent::step(float dt) {
  if (!system_ || !hasPath_ || stopped_ || dt <= 0) return;
  if (boundMesh_ != system_->mesh() || !(transform().position() == written_)) {
    // Moved (or the mesh replaced) under us: start again from where the object is now.
    Vec3 target = destination_;
    if (!bind() || !planTo(target)) {
      hasPath_ = false;
      corners_.clear();
      remaining_ = 0;
      return;
    }
  }
  if (halted()) return;
  float budget = speed_ * dt;
  Vec3 pos = bound_->position;
  // One frame can pass several corners. With a budget of 0.35 and corners 0.2 and then 1 away, it
  // lands on the first and goes 0.15 toward the second. A corner at distance 0 takes the first
  // branch, so the division never sees d = 0.
  while (budget > 0 && next_ < corners_.size()) {
    Vec3 corner = corners_[next_];
    float d = Vec3::distance(pos, corner);
    if (d <= budget) {
      pos = corner;  // exactly on the corner
      budget -= d;
      ++next_;
    } else {
      pos = pos + (corner - pos) * (budget / d);
      budget = 0;
    }
  }
  bound_->position = pos;
  recomputeRemaining();
  writePosition();
}

}  // namespace plat
