#pragma once
// Collider components. A collider takes part in physics while its component is enabled and its
// object active: it leaves ray casts, overlaps, the simulation and trigger contacts at once when
// disabled, deactivated or destroyed. A collider belongs to the rigid body on its own object or on
// its nearest ancestor; without one it is static (it still follows its transform every step).

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/math.h"
#include "platform/physics/collision_mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace plat {

class Rigidbody;
class PhysicsSystem;
struct ColliderProxy;
struct GroupProxy;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh };

  Collider() = default;
  // A copy is not registered with any physics world.
  Collider(const Collider& o)
      : Component(o),
        isTrigger_(o.isTrigger_),
        ignoreOwnHierarchy_(o.ignoreOwnHierarchy_),
        center_(o.center_) {}
  ~Collider() override;

  virtual Shape shape() const = 0;
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger) {
    isTrigger_ = trigger;
    shapeChanged();
  }
  // A trigger that leaves out the colliders moving with it (those under the same topmost rigid
  // body, such as a person's limbs for the box around him): no event for them on either side, and
  // no work each step for contacts that would only be heard and ignored.
  bool ignoresOwnHierarchy() const { return ignoreOwnHierarchy_; }
  void setIgnoreOwnHierarchy(bool ignore) {
    ignoreOwnHierarchy_ = ignore;
    shapeChanged();
  }
  // Offset of the shape from the object's origin, in the object's local space.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
  }
  // The rigid body on the object or its nearest ancestor; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Registration order: colliders that entered physics earlier have smaller numbers (0: never).
  std::uint64_t registrationId() const { return registrationId_; }

  // Fields may be written through here: physics looks at the shape again.
  void visitFields(FieldVisitor& v) override {
    v("isTrigger", isTrigger_)("ignoreOwnHierarchy", ignoreOwnHierarchy_)("center", center_);
    shapeChanged();
  }
  void onEnable() override;
  void onDisable() override;

 protected:
  // Tells physics that the shape's size, placement or kind changed.
  void shapeChanged();

  bool isTrigger_ = false;
  bool ignoreOwnHierarchy_ = false;
  Vec3 center_;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  ColliderProxy* proxy_ = nullptr;
  std::uint64_t registrationId_ = 0;
};

class BoxCollider final : public ComponentT<BoxCollider, Collider> {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";
  Shape shape() const override { return Shape::Box; }
  Vec3 size() const { return size_; }
  void setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
  }
  void visitFields(FieldVisitor& v) override {
    Collider::visitFields(v);
    v("size", size_);
  }
  std::string checkFields() const override {
    return size_.x < 0 || size_.y < 0 || size_.z < 0 ? "size: a box's size is not negative" : "";
  }

 private:
  Vec3 size_ = Vec3::one();
};

class SphereCollider final : public ComponentT<SphereCollider, Collider> {
 public:
  static constexpr std::string_view kTypeName = "SphereCollider";
  Shape shape() const override { return Shape::Sphere; }
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    shapeChanged();
  }
  void visitFields(FieldVisitor& v) override {
    Collider::visitFields(v);
    v("radius", radius_);
  }
  std::string checkFields() const override { return radius_ < 0 ? "radius: a radius is not negative" : ""; }

 private:
  float radius_ = 0.5f;
};

// A cylinder with hemispherical ends along one local axis; height counts the ends.
class CapsuleCollider final : public ComponentT<CapsuleCollider, Collider> {
 public:
  enum class Axis { X, Y, Z };
  static constexpr std::string_view kTypeName = "CapsuleCollider";
  Shape shape() const override { return Shape::Capsule; }
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    shapeChanged();
  }
  float height() const { return height_; }
  void setHeight(float h) {
    height_ = h;
    shapeChanged();
  }
  Axis direction() const { return direction_; }
  void setDirection(Axis a) {
    direction_ = a;
    shapeChanged();
  }
  void visitFields(FieldVisitor& v) override {
    Collider::visitFields(v);
    v("radius", radius_)("height", height_)("direction", direction_);
  }
  std::string checkFields() const override {
    if (radius_ < 0) return "radius: a radius is not negative";
    return height_ < 0 ? "height: a height is not negative" : "";
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  Axis direction_ = Axis::Y;
};
std::span<const std::string_view> enumNames(CapsuleCollider::Axis);

// Static or kinematic triangle mesh; a dynamic rigid body ignores its mesh colliders.
class MeshCollider final : public ComponentT<MeshCollider, Collider> {
 public:
  static constexpr std::string_view kTypeName = "MeshCollider";
  Shape shape() const override { return Shape::Mesh; }
  const CollisionMesh* mesh() const { return mesh_; }
  void setMesh(const CollisionMesh* m) {
    mesh_ = m;
    shapeChanged();
  }
  void visitFields(FieldVisitor& v) override {
    Collider::visitFields(v);
    v("mesh", mesh_);
  }

 private:
  const CollisionMesh* mesh_ = nullptr;
};

}  // namespace plat
