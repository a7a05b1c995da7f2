/*
 * Connects a collider to its world's physics: enabling registers it, while disabling, destruction
 * and shape changes reach physics only while system_ is set.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace plat {

Collider::~Collider() {
  if (system_) system_->removeCollider(*this);
}

void Collider::onEnable() {
  if (World* w = object().world()) PhysicsSystem::of(*w).addCollider(*this);
}

void Collider::onDisable() {
  if (system_) system_->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (system_) system_->colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (system_) return system_->bodyOf(*this);
  // Outside physics there is no proxy to ask, so the hierarchy is searched.
  return object().getComponentInParent<Rigidbody>();
}

std::span<const std::string_view> enumNames(CapsuleCollider::Axis) {
  static constexpr std::string_view names[] = {"X", "Y", "Z"};
  return names;
}

}  // namespace plat
