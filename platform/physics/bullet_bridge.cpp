// The Bullet side: collision shapes built from the colliders' settings, static objects and
// compound bodies in the dynamics world, and poses carried between transforms and Bullet.
#include "platform/physics/physics_system.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/proxies.h"

namespace plat {

using namespace physics_detail;

// Brings a collider's shape into the simulation by one of two routes. With a body it only marks
// the body dirty, and rebuildCompound() picks the shape up; without one the collider becomes a
// static object of its own. Triggers enter Bullet's world by neither route.
void PhysicsSystem::placeCollider(ColliderProxy& p) {
  if (!p.shape) return;
  if (p.body) {
    p.body->dirty = true;
    return;
  }
  if (p.key.trigger || p.inWorld) return;
  // Bullet takes the object's broadphase box from its transform when it is added, so a postponed
  // pose has to be written first.
  updateObjectPose(p);
  dynamics_->addCollisionObject(&p.object, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  p.inWorld = true;
}

void PhysicsSystem::unplaceCollider(ColliderProxy& p) {
  if (p.inWorld) {
    dynamics_->removeCollisionObject(&p.object);
    p.inWorld = false;
  }
  // The compound holds plain pointers to its child shapes, so a dirty body must be rebuilt before
  // Bullet uses it again.
  if (p.body) p.body->dirty = true;
  p.childIndex = -1;
}

void PhysicsSystem::addBodyToWorld(BodyProxy& b) {
  if (b.inWorld) return;
  // Runs while inWorld is still false, so it leaves dynamicBodies_ alone and the body is counted
  // once, below.
  applyBodySettings(b);
  // Kinematic bodies only push dynamic ones: pairs with static or other kinematic objects would
  // cost contact generation for no response.
  if (b.kinematic)
    dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::KinematicFilter,
                            btBroadphaseProxy::AllFilter ^
                                (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
  else
    dynamics_->addRigidBody(b.body.get());
  b.inWorld = true;
  b.countedDynamic = !b.kinematic;
  if (b.countedDynamic) ++dynamicBodies_;
  // Adding resets the body's gravity to the world's.
  b.body->setGravity(b.rb->useGravity_ && !b.kinematic ? bt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsSystem::removeBodyFromWorld(BodyProxy& b) {
  if (!b.inWorld) return;
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
  // Goes by what was counted, not by the current kinematic flag, so the total stays right if the
  // flag changed in between.
  if (b.countedDynamic) --dynamicBodies_;
  b.countedDynamic = false;
}

void PhysicsSystem::applyBodySettings(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  b.kinematic = rb.isKinematic_;
  // Equal flags mean the body changed kind while in the world: one counted as dynamic that is now
  // kinematic takes 1 off, the reverse adds 1.
  if (b.inWorld && b.countedDynamic == b.kinematic) {
    dynamicBodies_ += b.kinematic ? -1 : 1;
    b.countedDynamic = !b.kinematic;
  }
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Keeps a kinematic body from falling asleep.
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet reads a mass of 0 as immovable, so a dynamic body gets at least a tiny one.
    float mass = rb.mass_ > 0 ? rb.mass_ : 1e-3f;
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    // A body of mass 10 without shapes gets 4 on each axis. The negated test catches NaN too.
    for (int i = 0; i < 3; ++i)
      if (!(inertia[i] > 0)) inertia[i] = mass * 0.4f;  // a unit sphere for shapeless bodies
    body.setMassProps(mass, inertia);
    // Forced because plain setActivationState() does not leave DISABLE_DEACTIVATION, which a
    // formerly kinematic body still has.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  // setMassProps() changes the static flag by itself; flags was read before it, so this call
  // decides the final value.
  body.setCollisionFlags(flags);
  // Without the disable flag Bullet would give the body the world's gravity when it is added, even
  // with useGravity_ off.
  int bodyFlags = body.getFlags();
  if (rb.useGravity_ && !b.kinematic)
    bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
  else
    bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  body.setGravity(rb.useGravity_ && !b.kinematic ? bt(gravity_) : btVector3(0, 0, 0));
  body.setAngularFactor(rb.freezeRotation_ ? 0.f : 1.f);
  if (rb.freezeRotation_) body.setAngularVelocity(btVector3(0, 0, 0));
  // Bullet keeps (1 - damping) of the speed per second, so this leaves 1 / (1 + drag): drag 1
  // gives damping 0.5, drag 3 gives 0.75.
  float linear = rb.drag_ > 0 ? 1.f - 1.f / (1.f + rb.drag_) : 0.f;
  float angular = rb.angularDrag_ > 0 ? 1.f - 1.f / (1.f + rb.angularDrag_) : 0.f;
  body.setDamping(linear, angular);
  body.updateInertiaTensor();
}

// Builds a fresh compound from the body's colliders while the body is out of the world. Adding it
// back applies the settings again, which recomputes the inertia from the new children.
void PhysicsSystem::rebuildCompound(BodyProxy& b) {
  removeBodyFromWorld(b);
  auto compound = std::make_unique<btCompoundShape>();
  Transform& bt_ = b.rb->transform();
  Vec3 bpos = bt_.position();
  Quat inv = bt_.rotation().inverse();
  bool kinematic = b.rb->isKinematic_;
  for (ColliderProxy* p : b.colliders) {
    p->childIndex = -1;
    if (!p->shape || p->key.trigger) continue;
    if (p->key.kind == Collider::Shape::Mesh && !kinematic) continue;  // concave shapes cannot be simulated
    // Mesh vertices are relative to the transform's origin, while the other shapes are centred on
    // themselves.
    Vec3 c = p->key.kind == Collider::Shape::Mesh ? p->position : p->worldCenter;
    // Child poses are relative to the body: with an unrotated body at (10, 0, 0), a centre at (12,
    // 1, 0) becomes (2, 1, 0). Scale is left out because the shapes already contain it.
    btTransform local(bt(inv * p->rotation), bt(inv * (c - bpos)));
    p->childIndex = compound->getNumChildShapes();
    compound->addChildShape(local, p->shape.get());
  }
  // The body is pointed at the new compound before the assignment below destroys the old one.
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.dirty = false;
  addBodyToWorld(b);
}

// ---------------------------------------------------------------- transforms to physics

void PhysicsSystem::syncBody(BodyProxy& b) {
  // Carries a pose from the transform to Bullet. Kinematic bodies compare the pose stamp; dynamic
  // ones compare with the pose writeBack() stored, so a simulation result is not taken for a move
  // by game code.
  Transform& t = b.rb->transform();
  if (b.rb->isKinematic_) {
    std::uint64_t stamp = t.poseStamp();
    if (stamp == b.kinematicPoseStamp) return;
    b.kinematicPoseStamp = stamp;
    b.body->setWorldTransform(btTransform(bt(t.rotation()), bt(t.position())));
    // Makes the body push its pose afresh if it turns dynamic later.
    b.written = false;
    return;
  }
  b.kinematicPoseStamp = 0;
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  btTransform pose(bt(rot), bt(pos));
  if (b.written && pos == b.writtenPos && rot == b.writtenRot) return;
  // Moved by game code (or new): teleport.
  b.body->setWorldTransform(pose);
  // Moves the interpolation pose along so nothing blends from the old place. Velocities are kept,
  // and activate() wakes a sleeping body.
  b.body->setInterpolationWorldTransform(pose);
  b.body->activate(true);
  b.writtenPos = pos;
  b.writtenRot = rot;
  b.written = true;
}

namespace {
// Fields the shape does not use get fixed values, so leftovers cannot make two keys differ. The
// centre stays out of the key because moving it needs no new shape; the scale is the caller's to
// fill in.
void readSettings(const Collider& c, ColliderProxy::Key& key, Vec3& center) {
  key.kind = c.shape();
  key.trigger = c.isTrigger();
  key.size = {};
  key.radius = key.height = 0;
  key.axis = 0;
  key.mesh = nullptr;
  center = c.center();
  switch (key.kind) {
    case Collider::Shape::Box:
      key.size = static_cast<const BoxCollider&>(c).size();
      break;
    case Collider::Shape::Sphere:
      key.radius = static_cast<const SphereCollider&>(c).radius();
      break;
    case Collider::Shape::Capsule: {
      auto& cc = static_cast<const CapsuleCollider&>(c);
      key.radius = cc.radius();
      key.height = cc.height();
      key.axis = int(cc.direction());
      break;
    }
    case Collider::Shape::Mesh:
      key.mesh = static_cast<const MeshCollider&>(c).mesh();
      break;
  }
}
}  // namespace

// Brings a collider's cached shape, pose and bounds up to date, leaving as early as it can: first
// on an unchanged stamp, then on unchanged values. A changed key, which includes the scale,
// rebuilds the shape and places it again; a mere move refreshes the bounds and flags Bullet's copy
// as stale until updateSimulationPoses().
void PhysicsSystem::syncCollider(ColliderProxy& p) {
  Transform& t = *p.transform;
  std::uint64_t stamp = t.poseStamp();
  bool samePose = p.hasKey && stamp == p.poseStamp;
  if (samePose && !p.settingsChanged) return;
  Vec3 scale = samePose ? p.scale : t.lossyScale();
  // The collider's own settings are read again only after it said they changed.
  ColliderProxy::Key key = p.key;
  key.scale = scale;
  Vec3 center = p.localCenter;
  if (p.settingsChanged || !p.hasKey) readSettings(*p.collider, key, center);
  p.settingsChanged = false;
  bool shapeChanged = !p.hasKey || !(key == p.key);
  if (!shapeChanged && samePose && center == p.localCenter) return;
  p.localCenter = center;
  p.poseStamp = stamp;
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  // With position (5, 0, 0), scale 2, no rotation and centre (1, 0, 0) this gives (7, 0, 0).
  Vec3 worldCenter = pos + rot * Vec3::scale(scale, center);
  // The stamp can change while the values do not; it is already stored, so the next call leaves at
  // the first test.
  if (!shapeChanged && pos == p.position && rot == p.rotation && worldCenter == p.worldCenter) return;
  if (shapeChanged) {
    // Has to come before the reset: Bullet still points at the old shape.
    unplaceCollider(p);
    p.shape.reset();
    p.mesh = nullptr;
    Vec3 s = absv(scale);
    switch (key.kind) {
      case Collider::Shape::Box:
        // Bullet takes half extents: size (2, 4, 2) at scale (1, -1, 1) gives (1, 2, 1).
        p.shape = std::make_unique<btBoxShape>(bt(absv(Vec3::scale(s, key.size)) * 0.5f));
        break;
      case Collider::Shape::Sphere:
        // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 3, 2) gives
        // 1.5.
        p.shape = std::make_unique<btSphereShape>(std::fabs(key.radius) * maxAbs(s));
        break;
      case Collider::Shape::Capsule: {
        float sa = component(s, key.axis);
        float so = key.axis == 0   ? std::max(s.y, s.z)
                   : key.axis == 1 ? std::max(s.x, s.z)
                                   : std::max(s.x, s.y);
        float r = std::fabs(key.radius) * so;
        // The height includes both caps, but Bullet wants only the part between them: height 2
        // with radius 0.5 leaves 1. A height of 0.8 would go negative and is held at 0, which
        // makes a sphere.
        float cyl = std::max(0.f, std::fabs(key.height) * sa - 2 * r);
        if (key.axis == 0)
          p.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (key.axis == 1)
          p.shape = std::make_unique<btCapsuleShape>(r, cyl);
        else
          p.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        break;
      }
      case Collider::Shape::Mesh:
        // s is absolute, so this rejects a flattened axis but lets mirrored scales through.
        // Without a shape the collider stays out of the simulation.
        if (key.mesh && key.mesh->bulletShape() && s.x > 0 && s.y > 0 && s.z > 0) {
          p.mesh = key.mesh;
          p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(key.mesh->bulletShape(), bt(scale));
        }
        break;
    }
    if (p.shape) p.object.setCollisionShape(p.shape.get());
  }
  p.key = key;
  p.hasKey = true;
  p.position = pos;
  p.rotation = rot;
  p.scale = scale;
  p.worldCenter = worldCenter;
  Vec3 s = absv(scale);
  btVector3 mn, mx;
  switch (key.kind) {
    case Collider::Shape::Box: {
      p.box = {worldCenter, rot, absv(Vec3::scale(s, key.size)) * 0.5f};
      Vec3 ax = rot * Vec3::right(), ay = rot * Vec3::up(), az = rot * Vec3::forward();
      Vec3 h = p.box.half;
      // World extents of a turned box: half sizes of 1 turned 45 degrees about the up axis reach
      // about 1.41 along x and z, and still 1 along y.
      Vec3 e = absv(ax) * h.x + absv(ay) * h.y + absv(az) * h.z;
      mn = bt(worldCenter - e);
      mx = bt(worldCenter + e);
      break;
    }
    case Collider::Shape::Sphere: {
      p.sphere = {worldCenter, std::fabs(key.radius) * maxAbs(s)};
      Vec3 e{p.sphere.radius, p.sphere.radius, p.sphere.radius};
      mn = bt(worldCenter - e);
      mx = bt(worldCenter + e);
      break;
    }
    case Collider::Shape::Capsule: {
      float sa = component(s, key.axis);
      float so = key.axis == 0 ? std::max(s.y, s.z) : key.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      float r = std::fabs(key.radius) * so;
      // Distance from the centre to each cap's centre, half the cylinder length used for the
      // shape: height 2 and radius 0.5 give 0.5.
      float half = std::max(0.f, std::fabs(key.height) * sa * 0.5f - r);
      Vec3 axis = rot * axisVector(key.axis);
      p.capsule = {worldCenter - axis * half, worldCenter + axis * half, r};
      Vec3 e = absv(axis) * half + Vec3{r, r, r};
      mn = bt(worldCenter - e);
      mx = bt(worldCenter + e);
      break;
    }
    case Collider::Shape::Mesh:
      break;
  }

  // Comes before the return below, so the group is also marked when the collider has just lost its
  // shape.
  if (shapeChanged && p.group) markStale(*p.group);
  if (!p.shape) return;
  if (key.kind == Collider::Shape::Mesh) {
    btTransform pose(bt(rot), bt(pos));
    // Written at once without raising objectStale, because updateObjectPose() would place the mesh
    // at worldCenter instead of its origin.
    p.object.setWorldTransform(pose);
    p.shape->getAabb(pose, mn, mx);
  } else {
    p.objectStale = true;  // Bullet's collision object takes the pose when Bullet needs it
  }
  p.boundsMin = fromBt(mn);
  p.boundsMax = fromBt(mx);
  if (shapeChanged) {
    placeCollider(p);
  } else if (p.inWorld || p.body) {
    // Bullet's copy of the pose only matters to the simulation: brought up to date before a step.
    p.simulationStale = true;
    simulationStale_ = true;
  }
}

void PhysicsSystem::updateObjectPose(ColliderProxy& p) {
  if (!p.objectStale) return;
  p.objectStale = false;
  p.object.setWorldTransform(btTransform(bt(p.rotation), bt(p.worldCenter)));
}

// Passes postponed collider moves on to Bullet. Static objects get their pose and broadphase box;
// children of kinematic bodies get a new local pose. Dirty bodies are skipped because
// rebuildCompound() works out the child poses anyway.
void PhysicsSystem::updateSimulationPoses() {
  if (!simulationStale_) return;
  simulationStale_ = false;
  std::vector<BodyProxy*> moved;
  for (auto& pp : colliders_) {
    ColliderProxy& p = *pp;
    if (!p.simulationStale) continue;
    p.simulationStale = false;
    if (p.inWorld) {
      updateObjectPose(p);
      dynamics_->updateSingleAabb(&p.object);
    } else if (p.body && p.childIndex >= 0 && p.body->kinematic && !p.body->dirty) {
      Transform& bt_ = p.body->rb->transform();
      Quat inv = bt_.rotation().inverse();
      Vec3 c = p.key.kind == Collider::Shape::Mesh ? p.position : p.worldCenter;
      btTransform local(bt(inv * p.rotation), bt(inv * (c - bt_.position())));
      // The false puts off recomputing the compound's bounds, which is done once per body at the
      // end.
      p.body->compound->updateChildTransform(p.childIndex, local, false);
      if (moved.empty() || moved.back() != p.body) moved.push_back(p.body);
    }
  }
  // The check above drops only neighbouring repeats; an order of A, B, A still needs the sort and
  // unique.
  std::sort(moved.begin(), moved.end());
  moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
  for (BodyProxy* b : moved) b->compound->recalculateLocalAabb();
}

void PhysicsSystem::writeBack(BodyProxy& b) {
  if (b.kinematic || !b.inWorld) return;
  const btTransform& t = b.body->getWorldTransform();
  Transform& tr = b.rb->transform();
  tr.setPosition(fromBt(t.getOrigin()));
  tr.setRotation(fromBt(t.getRotation()));
  // Read back from the transform rather than taken from Bullet, since storing a pose may round it
  // and syncBody() compares exactly; a tiny difference would count as a teleport.
  b.writtenPos = tr.position();
  b.writtenRot = tr.rotation();
  b.written = true;
}

}  // namespace plat
