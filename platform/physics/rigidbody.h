#pragma once
// Rigid bodies: dynamic (simulated, poses written back to the transform after each physics step)
// or kinematic (following the transform). Forces are gathered and applied in the next step.

#include <string_view>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace plat {

class PhysicsSystem;
struct BodyProxy;

class Rigidbody final : public ComponentT<Rigidbody> {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  enum class ForceMode {
    Force,          // newtons over the step: velocity += force / mass * step
    Acceleration,   // ignores mass: velocity += force * step
    Impulse,        // velocity += force / mass
    VelocityChange  // ignores mass: velocity += force
  };

  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  float drag() const { return drag_; }
  void setDrag(float d);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 w);

  // No effect on a kinematic body.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // A force for one step, pointing from the centre lowered by upwardsModifier to the body and
  // falling off linearly from full strength at the centre to zero at radius (radius 0: no fall-off).
  void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  void visitFields(FieldVisitor& v) override {
    v("mass", mass_)("drag", drag_)("angularDrag", angularDrag_)("useGravity", useGravity_)(
        "isKinematic", isKinematic_)("freezeRotation", freezeRotation_);
  }
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  void settingsChanged();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;

  Vec3 pendingForce_;    // Force + Acceleration * mass
  Vec3 pendingImpulse_;  // Impulse + VelocityChange * mass
  Vec3 velocity_;        // while not in a physics world
  Vec3 angularVelocity_;

  PhysicsSystem* system_ = nullptr;
  BodyProxy* proxy_ = nullptr;
};

}  // namespace plat
