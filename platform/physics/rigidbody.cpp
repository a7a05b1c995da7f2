/*
 * Keeps a body's settings and sums the forces put on it, while the physics system does the
 * simulating. onEnable adds the body to the system of its object's world. While system_ is set,
 * velocity reads and writes and setting changes go through it; otherwise they stay in the object's
 * own fields.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_system.h"

namespace plat {

// Copies the settings only: velocities, gathered forces and system_ start at their defaults, so a
// copy begins outside any system.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentT(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      freezeRotation_(o.freezeRotation_) {}

Rigidbody::~Rigidbody() {
  if (system_) system_->removeBody(*this, true);
}

void Rigidbody::onEnable() {
  if (World* w = object().world()) PhysicsSystem::of(*w).addBody(*this);
}

void Rigidbody::onDisable() {
  if (system_) system_->removeBody(*this);
}

void Rigidbody::settingsChanged() {
  if (system_) system_->bodySettingsChanged(*this);
}

void Rigidbody::setMass(float mass) {
  mass_ = mass;
  settingsChanged();
}
void Rigidbody::setKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Forces gathered before the switch are dropped, so none carries over into the new mode.
  pendingForce_ = {};
  pendingImpulse_ = {};
  settingsChanged();
}
void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  settingsChanged();
}
void Rigidbody::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  settingsChanged();
}
void Rigidbody::setDrag(float d) {
  drag_ = d;
  settingsChanged();
}

Vec3 Rigidbody::velocity() const { return system_ ? system_->bodyVelocity(*this) : velocity_; }
void Rigidbody::setVelocity(Vec3 v) {
  velocity_ = v;
  if (system_) system_->setBodyVelocity(*this, v);
}
Vec3 Rigidbody::angularVelocity() const {
  return system_ ? system_->bodyAngularVelocity(*this) : angularVelocity_;
}
void Rigidbody::setAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  if (system_) system_->setBodyAngularVelocity(*this, w);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      // mass_ is read at the call: acceleration 3 on mass 2 adds 6, and a later setMass does not
      // rescale it.
      pendingForce_ += force * mass_;
      break;
    case ForceMode::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      pendingImpulse_ += force * mass_;
      break;
  }
}

void Rigidbody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vec3 pos = transform().position();
  float dist = Vec3::distance(pos, center);
  if (radius > 0 && dist >= radius) return;
  // Distance 4 of radius 10 leaves 0.6 of the force. The fall-off uses the given centre; only the
  // direction uses the lowered one.
  float falloff = radius > 0 ? 1.f - dist / radius : 1.f;
  Vec3 dir = (pos - (center - Vec3::up() * upwardsModifier)).normalized();
  if (dir == Vec3::zero()) dir = Vec3::up();
  addForce(dir * (force * falloff), mode);
}

}  // namespace plat
