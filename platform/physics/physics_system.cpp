// The physics system's life and its step: the Bullet world it owns, and the order in which a step
// brings transforms in, simulates, writes bodies back and runs the trigger pass.
#include "platform/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/proxies.h"

namespace plat {

using namespace physics_detail;

PhysicsSystem::PhysicsSystem()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get())),
      tree_(std::make_unique<btDbvt>()) {
  dynamics_->setGravity(bt(gravity_));
}

PhysicsSystem::~PhysicsSystem() {
  // Components still registered (a world torn down without disabling them) forget us.
  for (auto& p : colliders_) {
    if (p->inWorld) dynamics_->removeCollisionObject(&p->object);
    p->collider->system_ = nullptr;
    p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    b->rb->system_ = nullptr;
    b->rb->proxy_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
}

PhysicsSystem& PhysicsSystem::of(World& world) {
  if (auto* s = world.system<PhysicsSystem>()) return *s;
  auto& s = world.addSystem<PhysicsSystem>();
  s.world_ = &world;
  return s;
}

PhysicsSystem* PhysicsSystem::current() {
  World* w = World::currentOrNull();
  return w ? w->system<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::setGravity(Vec3 g) {
  gravity_ = g;
  dynamics_->setGravity(bt(g));
  for (auto& b : bodies_)
    if (b->inWorld) applyBodySettings(*b);
}

void PhysicsSystem::physicsStep(float dt) {
  if (dynamicBodies_ > 0) {
    syncTransforms();
    bool resumed = !simulatedLastStep_;
    for (auto& b : bodies_) {
      Rigidbody& rb = *b->rb;
      if (!b->kinematic && b->inWorld) {
        if (!(rb.pendingForce_ == Vec3::zero())) b->body->applyCentralForce(bt(rb.pendingForce_));
        if (!(rb.pendingImpulse_ == Vec3::zero())) b->body->applyCentralImpulse(bt(rb.pendingImpulse_));
        if (!(rb.pendingForce_ == Vec3::zero()) || !(rb.pendingImpulse_ == Vec3::zero()))
          b->body->activate(true);
      } else if (resumed && b->inWorld) {
        // After steps with nothing to simulate, a kinematic body starts from where it is now, so
        // that it does not seem to sweep from where it stood when the simulation last ran.
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
      }
      rb.pendingForce_ = {};
      rb.pendingImpulse_ = {};
      if (rb.freezeRotation_) b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    updateSimulationPoses();
    if (dt > 0) dynamics_->stepSimulation(dt, 0, dt);
    for (auto& b : bodies_) writeBack(*b);
    syncTransforms();
    simulatedLastStep_ = true;
  } else {
    // Nothing to simulate: Bullet's copies of kinematic bodies wait for a step that simulates.
    simulatedLastStep_ = false;
    updateGroups(true);
    if (world_) {
      syncedFrame_ = world_->clock().frameCount;
      syncedStep_ = world_->clock().physicsStepCount;
    }
  }
  updateTriggers();
  // The hooks run after the pass, from its list: whatever they do to colliders cannot disturb it.
  sendTriggerEvents();
}

namespace Physics {
std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                  TriggerHits triggers) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->raycast(origin, direction, maxDistance, mask, triggers) : std::nullopt;
}
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, LayerMask mask, TriggerHits triggers) {
  return raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
}
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                   TriggerHits triggers) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->raycastAll(origin, direction, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}
std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, LayerMask mask, TriggerHits triggers) {
  Vec3 d = to - from;
  float len = d.magnitude();
  if (len <= 0) return std::nullopt;
  return raycast(from, d / len, len, mask, triggers);
}
std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, TriggerHits triggers) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->overlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}
Vec3 gravity() {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->gravity() : Vec3{0, -9.81f, 0};
}
void setGravity(Vec3 g) {
  if (World* w = World::currentOrNull()) PhysicsSystem::of(*w).setGravity(g);
}
void syncTransforms() {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->syncTransforms();
}
}  // namespace Physics

}  // namespace plat
