#pragma once
// What a ray cast reports about the surface it met.

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace plat {

class Rigidbody;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // unit length, facing the ray's origin side
  float distance = 0;
  Collider* collider = nullptr;

  GameObject& object() const { return collider->object(); }
  Transform& transform() const { return collider->transform(); }
  Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

}  // namespace plat
