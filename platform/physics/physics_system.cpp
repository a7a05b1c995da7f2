#include "platform/physics/physics_system.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.h"
#include "platform/physics/shape_math.h"

namespace plat {

// Everything physics keeps about one enabled collider.
struct BodyProxy;
struct GroupProxy;

struct ColliderProxy {
  struct Key {
    Collider::Shape kind = Collider::Shape::Box;
    Vec3 scale, size;
    float radius = 0, height = 0;
    int axis = 0;
    const CollisionMesh* mesh = nullptr;
    bool trigger = false;
    bool operator==(const Key&) const = default;
  };

  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's
  std::uint64_t id = 0;
  BodyProxy* body = nullptr;
  Key key;
  bool hasKey = false;
  bool settingsChanged = true;  // the collider said its shape changed since it was last read
  // World pose of the transform and of the shape.
  Vec3 position, scale, worldCenter;
  Quat rotation;
  shapes::Box box;
  shapes::Sphere sphere;
  shapes::Capsule capsule;
  const CollisionMesh* mesh = nullptr;

  Vec3 boundsMin, boundsMax;      // world bounds of the shape when last synced
  std::uint64_t pathVersion = 0;  // the newest local change between it and its group's root
  // For a trigger on a body: the groups without a body near it, while staticVersion_ holds.
  struct Around {
    Vec3 lo, hi;
    std::uint64_t version = ~std::uint64_t(0);
    std::vector<GroupProxy*> groups;
  } around;

  std::unique_ptr<btCollisionShape> shape;  // nullptr: no geometry (a mesh collider without mesh)
  btCollisionObject object;                 // the shape at its world pose
  GroupProxy* group = nullptr;
  bool inWorld = false;          // a static collision object of the dynamics world
  int childIndex = -1;           // index in its body's compound shape
  std::uint64_t poseStamp = 0;   // of the transform when last synced
  Vec3 localCenter;              // the collider's centre when last synced
  bool simulationStale = false;  // moved since Bullet's copy of its pose was last updated
  bool objectStale = false;      // `object` has not taken the pose yet (never for meshes)
  // The trigger hooks heard on its object and its body's object, while components' activity and
  // the body stay as they were.
  unsigned listeners = 0;
  std::uint64_t listenersVersion = ~std::uint64_t(0);
  const BodyProxy* listenersBody = nullptr;
};

struct BodyProxy {
  Rigidbody* rb = nullptr;
  std::uint64_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> colliders;  // in registration order
  bool dirty = true;
  bool inWorld = false;
  bool kinematic = false;  // as added to the world
  Vec3 writtenPos;
  Quat writtenRot;
  bool written = false;
  std::uint64_t kinematicPoseStamp = 0;  // of the transform last given to a kinematic body
  bool countedDynamic = false;           // counted in dynamicBodies_ while in the world
};

// Colliders that move together: those below the topmost object carrying a rigid body (a person
// and its limbs), or else those of one object. Only a group's bounds live in the query tree, kept
// in its root's frame while nothing below the root moves relative to it; its colliders take their
// own world poses when a query or a contact reaches them.
struct GroupProxy {
  Transform* root = nullptr;
  std::vector<ColliderProxy*> members;  // by registration id
  std::vector<std::size_t> triggers;    // in `gathered`: the triggers with a shape
  // What queries and contacts read of each member, side by side, as of the last gathering.
  struct Member {
    ColliderProxy* proxy;
    Collider* collider;
    std::uint64_t id;
    const BodyProxy* body;
    bool solid;  // has a shape
    bool trigger;
    LayerMask layerMask = 0;  // of its object's layer, while GameObject::layerVersion() holds
    std::uint64_t layerVersion = ~std::uint64_t(0);
    Vec3 localMin, localMax;  // its bounds in the group's frame
  };
  std::vector<Member> gathered;
  btDbvtNode* leaf = nullptr;
  bool stale = true;    // the members' bounds must be gathered again
  bool queued = false;  // in staleGroups_
  bool mobile = false;  // in mobileGroups_: its root has a body or has moved
  bool hasBounds = false;
  std::uint64_t descendantsVersion = 0, rootStamp = 0;
  Vec3 rootScale;
  Vec3 localMin, localMax;  // bounds in the root's frame (position and rotation, without scale)
  Vec3 worldMin, worldMax;
  Vec3 rootPosition, rootAxes[3];  // the root's pose when placed
  // Overlapping (trigger, other) pairs among the members, found when they were gathered.
  struct InsidePair {
    ColliderProxy* trigger;
    ColliderProxy* other;
    std::uint64_t otherId;
    unsigned listeners = 0;  // the hooks either side hears, while Component::activityVersion() holds
    std::uint64_t listenersVersion = ~std::uint64_t(0);
  };
  std::vector<InsidePair> insidePairs;
};

namespace {
constexpr float kLeafMargin = 0.1f;

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat fromBt(const btQuaternion& q) {
  return Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}.normalized();
}
Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Proxies are kept in vectors sorted by registration id: stepping walks them in that order.
template <class T>
bool byId(std::uint64_t id, const std::unique_ptr<T>& p) {
  return id < p->id;
}
template <class T>
auto findById(std::vector<std::unique_ptr<T>>& list, std::uint64_t id) {
  auto it = std::lower_bound(list.begin(), list.end(), id,
                             [](const std::unique_ptr<T>& p, std::uint64_t v) { return p->id < v; });
  return it != list.end() && (*it)->id == id ? it : list.end();
}

Vec3 axisVector(int axis) { return axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward(); }
float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

unsigned hookBit(int kind) {
  return kind == 0 ? Component::kTriggerEnter : kind == 1 ? Component::kTriggerStay : Component::kTriggerExit;
}

// The trigger hooks the object's active and enabled components have.
unsigned triggerHooksOn(const GameObject& o) {
  unsigned bits = 0;
  for (auto& c : o.components())
    if (c->isActiveAndEnabled()) bits |= c->triggerHooks();
  return bits;
}

void callTriggerHook(GameObject& o, int kind, Collider& other, const Ref<Collider>& otherRef) {
  Ref<GameObject> self(o);
  for (std::size_t i = 0; self && i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!(c->triggerHooks() & hookBit(kind)) || !c->isActiveAndEnabled()) continue;
    if (!otherRef) return;
    try {
      if (kind == 0)
        c->onTriggerEnter(other);
      else if (kind == 1)
        c->onTriggerStay(other);
      else
        c->onTriggerExit(other);
    } catch (const std::exception& e) {
      Log::error(std::string(kind == 0   ? "onTriggerEnter"
                             : kind == 1 ? "onTriggerStay"
                                         : "onTriggerExit") +
                 " of " + std::string(c->typeName()) + " on \"" + o.name() + "\" failed: " + e.what());
    }
  }
}

struct OverlapResult : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) hit = true;
    return 0;
  }
};

bool boundsOverlap(Vec3 aMin, Vec3 aMax, Vec3 bMin, Vec3 bMax) {
  return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
         bMin.z <= aMax.z;
}

// Triangles of a mesh in its local (unscaled) space, tested against a local ray.
struct MeshRay : btTriangleCallback {
  Vec3 origin, dir;
  float maxT;
  bool flip;
  bool found = false;
  shapes::Hit best;
  void processTriangle(btVector3* tri, int, int) override {
    shapes::Hit h;
    if (!shapes::raycastTriangle(fromBt(tri[0]), fromBt(tri[1]), fromBt(tri[2]), origin, dir, maxT, flip, h))
      return;
    if (h.t <= Physics::kSurfaceTolerance) return;  // the origin lies on this face
    if (!found || h.t < best.t) {
      best = h;
      found = true;
    }
  }
};

struct MeshSphere : btTriangleCallback {
  Vec3 position, scale, worldCenter;
  Quat rotation;
  shapes::Sphere sphere;
  bool found = false;
  void processTriangle(btVector3* tri, int, int) override {
    if (found) return;
    Vec3 w[3];
    for (int i = 0; i < 3; ++i) w[i] = position + rotation * Vec3::scale(scale, fromBt(tri[i]));
    if (shapes::overlapsTriangle(w[0], w[1], w[2], sphere)) found = true;
  }
};
}  // namespace

// ---------------------------------------------------------------- the system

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

// ---------------------------------------------------------------- registration

void PhysicsSystem::addCollider(Collider& c) {
  if (c.system_ == this) return;
  if (c.registrationId_ == 0) c.registrationId_ = nextColliderId_++;
  auto proxy = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *proxy;
  p.collider = &c;
  p.transform = &c.transform();
  p.id = c.registrationId_;
  p.object.setUserPointer(&p);
  colliders_.insert(std::upper_bound(colliders_.begin(), colliders_.end(), p.id, byId<ColliderProxy>),
                    std::move(proxy));
  c.system_ = this;
  c.proxy_ = &p;
  p.body = findBodyFor(c.object());
  if (p.body) {
    auto& list = p.body->colliders;
    list.insert(std::upper_bound(list.begin(), list.end(), &p,
                                 [](ColliderProxy* a, ColliderProxy* b) { return a->id < b->id; }),
                &p);
  }
  syncCollider(p);
  joinGroup(p, groupRootFor(c.object()));
}

void PhysicsSystem::removeCollider(Collider& c) {
  if (c.system_ != this || !c.proxy_) return;
  ColliderProxy& p = *c.proxy_;
  std::uint64_t id = p.id;
  ++colliderRemovals_;
  if (dispatching_)
    leftWhileDispatching_.push_back(id);
  else
    std::erase_if(pairs_, [id](const Pair& pr) { return pr.trigger == id || pr.other == id; });
  unplaceCollider(p);
  leaveGroup(p);
  if (p.body) {
    std::erase(p.body->colliders, &p);
    p.body->dirty = true;
  }
  c.system_ = nullptr;
  c.proxy_ = nullptr;
  colliders_.erase(findById(colliders_, id));
}

BodyProxy* PhysicsSystem::findBodyFor(const GameObject& o) const {
  for (const GameObject* g = &o; g; g = g->parentObject())
    for (auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
          rb && rb->alive() && rb->proxy_ && rb->system_ == this)
        return rb->proxy_;
  return nullptr;
}

Transform& PhysicsSystem::groupRootFor(GameObject& o) const {
  GameObject* root = &o;
  for (GameObject* g = &o; g; g = g->parentObject())
    for (auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
          rb && rb->alive() && rb->proxy_ && rb->system_ == this) {
        root = g;
        break;
      }
  return root->transform();
}

void PhysicsSystem::markStale(GroupProxy& g) {
  g.stale = true;
  if (!g.queued) {
    g.queued = true;
    staleGroups_.push_back(&g);
  }
}

void PhysicsSystem::joinGroup(ColliderProxy& p, Transform& root) {
  auto& slot = groups_[&root];
  if (!slot) {
    slot = std::make_unique<GroupProxy>();
    slot->root = &root;
    groupList_.push_back(slot.get());
    if (findBodyFor(root.object())) {  // a body's group can move at any time
      slot->mobile = true;
      mobileGroups_.push_back(slot.get());
    }
  }
  GroupProxy& g = *slot;
  auto& list = g.members;
  list.insert(std::upper_bound(list.begin(), list.end(), &p,
                               [](ColliderProxy* a, ColliderProxy* b) { return a->id < b->id; }),
              &p);
  p.group = &g;
  markStale(g);
}

void PhysicsSystem::leaveGroup(ColliderProxy& p) {
  GroupProxy* g = p.group;
  if (!g) return;
  p.group = nullptr;
  std::erase(g->members, &p);
  if (!g->members.empty()) {
    markStale(*g);
    return;
  }
  if (g->leaf) tree_->remove(g->leaf);
  if (!g->mobile) ++staticVersion_;
  std::erase(groupList_, g);
  std::erase(mobileGroups_, g);
  std::erase(triggerGroups_, g);
  triggerOrderStale_ = true;
  std::erase(staleGroups_, g);
  groups_.erase(g->root);
}

void PhysicsSystem::regroup(GameObject& root) {
  for (Collider* c : root.getComponentsInChildren<Collider>(true)) {
    if (c->system_ != this || !c->proxy_) continue;
    ColliderProxy& p = *c->proxy_;
    Transform& groupRoot = groupRootFor(c->object());
    if (p.group && p.group->root == &groupRoot) continue;
    leaveGroup(p);
    joinGroup(p, groupRoot);
  }
}

void PhysicsSystem::colliderChanged(Collider& c) {
  if (!c.proxy_) return;
  c.proxy_->settingsChanged = true;
  if (c.proxy_->group) markStale(*c.proxy_->group);
}

void PhysicsSystem::objectReparented(GameObject& o) { regroup(o); }

Rigidbody* PhysicsSystem::bodyOf(const Collider& c) const {
  return c.proxy_ && c.proxy_->body ? c.proxy_->body->rb : nullptr;
}

void PhysicsSystem::reassignColliders(GameObject& root) {
  for (Collider* c : root.getComponentsInChildren<Collider>(true)) {
    if (c->system_ != this || !c->proxy_) continue;
    ColliderProxy& p = *c->proxy_;
    BodyProxy* nb = findBodyFor(c->object());
    if (nb == p.body) continue;
    unplaceCollider(p);
    if (p.body) {
      std::erase(p.body->colliders, &p);
      p.body->dirty = true;
    }
    p.body = nb;
    if (p.group) markStale(*p.group);  // contacts inside the group depend on who shares a body
    if (nb) {
      auto& list = nb->colliders;
      list.insert(std::upper_bound(list.begin(), list.end(), &p,
                                   [](ColliderProxy* a, ColliderProxy* b) { return a->id < b->id; }),
                  &p);
    }
    placeCollider(p);
  }
  regroup(root);
}

void PhysicsSystem::addBody(Rigidbody& rb) {
  if (rb.system_ == this) return;
  auto proxy = std::make_unique<BodyProxy>();
  BodyProxy& b = *proxy;
  b.rb = &rb;
  b.id = nextBodyId_++;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  bodies_.push_back(std::move(proxy));  // ids only grow
  rb.system_ = this;
  rb.proxy_ = &b;
  reassignColliders(rb.object());
  // Colliders that were static around this object now move with a body.
  if (auto it = groups_.find(&rb.transform()); it != groups_.end()) makeMobile(*it->second);
  syncBody(b);
  rebuildCompound(b);
  b.body->setLinearVelocity(bt(rb.velocity_));
  b.body->setAngularVelocity(bt(rb.angularVelocity_));
}

void PhysicsSystem::removeBody(Rigidbody& rb, bool teardown) {
  if (rb.system_ != this || !rb.proxy_) return;
  BodyProxy& b = *rb.proxy_;
  removeBodyFromWorld(b);
  rb.velocity_ = fromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = fromBt(b.body->getAngularVelocity());
  rb.system_ = nullptr;
  rb.proxy_ = nullptr;
  std::vector<ColliderProxy*> attached = b.colliders;
  for (ColliderProxy* p : attached) {
    unplaceCollider(*p);
    p->body = nullptr;
  }
  b.colliders.clear();
  // While the object is alive its colliders may belong to a body further up; during teardown
  // (the component's destructor) the hierarchy is not walked and they stay static.
  for (ColliderProxy* p : attached) {
    p->body = teardown ? nullptr : findBodyFor(p->collider->object());
    if (p->group) markStale(*p->group);
    if (p->body) {
      auto& list = p->body->colliders;
      list.insert(std::upper_bound(list.begin(), list.end(), p,
                                   [](ColliderProxy* x, ColliderProxy* y) { return x->id < y->id; }),
                  p);
    }
    placeCollider(*p);
  }
  bodies_.erase(findById(bodies_, b.id));
  if (!teardown) regroup(rb.object());
}

void PhysicsSystem::bodySettingsChanged(Rigidbody& rb) {
  if (rb.system_ != this || !rb.proxy_) return;
  BodyProxy& b = *rb.proxy_;
  if (b.kinematic != rb.isKinematic_) {
    b.dirty = true;  // mesh colliders join or leave the compound
    if (!rb.isKinematic_) {
      // A body let go starts at rest where its transform is.
      b.written = false;
      syncBody(b);
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  if (b.inWorld) {
    removeBodyFromWorld(b);
    rebuildCompound(b);
  }
}

Vec3 PhysicsSystem::bodyVelocity(const Rigidbody& rb) const {
  return rb.proxy_ ? fromBt(rb.proxy_->body->getLinearVelocity()) : rb.velocity_;
}
void PhysicsSystem::setBodyVelocity(Rigidbody& rb, Vec3 v) {
  if (!rb.proxy_) return;
  rb.proxy_->body->setLinearVelocity(bt(v));
  rb.proxy_->body->activate(true);
}
Vec3 PhysicsSystem::bodyAngularVelocity(const Rigidbody& rb) const {
  return rb.proxy_ ? fromBt(rb.proxy_->body->getAngularVelocity()) : rb.angularVelocity_;
}
void PhysicsSystem::setBodyAngularVelocity(Rigidbody& rb, Vec3 w) {
  if (!rb.proxy_ || rb.freezeRotation_) return;
  rb.proxy_->body->setAngularVelocity(bt(w));
  rb.proxy_->body->activate(true);
}

// ---------------------------------------------------------------- placing shapes

void PhysicsSystem::placeCollider(ColliderProxy& p) {
  if (!p.shape) return;
  if (p.body) {
    p.body->dirty = true;
    return;
  }
  if (p.key.trigger || p.inWorld) return;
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
  if (p.body) p.body->dirty = true;
  p.childIndex = -1;
}

void PhysicsSystem::addBodyToWorld(BodyProxy& b) {
  if (b.inWorld) return;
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
  if (b.countedDynamic) --dynamicBodies_;
  b.countedDynamic = false;
}

void PhysicsSystem::applyBodySettings(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  b.kinematic = rb.isKinematic_;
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
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    float mass = rb.mass_ > 0 ? rb.mass_ : 1e-3f;
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    for (int i = 0; i < 3; ++i)
      if (!(inertia[i] > 0)) inertia[i] = mass * 0.4f;  // a unit sphere for shapeless bodies
    body.setMassProps(mass, inertia);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.setCollisionFlags(flags);
  int bodyFlags = body.getFlags();
  if (rb.useGravity_ && !b.kinematic)
    bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
  else
    bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  body.setGravity(rb.useGravity_ && !b.kinematic ? bt(gravity_) : btVector3(0, 0, 0));
  body.setAngularFactor(rb.freezeRotation_ ? 0.f : 1.f);
  if (rb.freezeRotation_) body.setAngularVelocity(btVector3(0, 0, 0));
  float linear = rb.drag_ > 0 ? 1.f - 1.f / (1.f + rb.drag_) : 0.f;
  float angular = rb.angularDrag_ > 0 ? 1.f - 1.f / (1.f + rb.angularDrag_) : 0.f;
  body.setDamping(linear, angular);
  body.updateInertiaTensor();
}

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
    Vec3 c = p->key.kind == Collider::Shape::Mesh ? p->position : p->worldCenter;
    btTransform local(bt(inv * p->rotation), bt(inv * (c - bpos)));
    p->childIndex = compound->getNumChildShapes();
    compound->addChildShape(local, p->shape.get());
  }
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.dirty = false;
  addBodyToWorld(b);
}

// ---------------------------------------------------------------- transforms to physics

void PhysicsSystem::syncBody(BodyProxy& b) {
  Transform& t = b.rb->transform();
  if (b.rb->isKinematic_) {
    std::uint64_t stamp = t.poseStamp();
    if (stamp == b.kinematicPoseStamp) return;
    b.kinematicPoseStamp = stamp;
    b.body->setWorldTransform(btTransform(bt(t.rotation()), bt(t.position())));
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
  b.body->setInterpolationWorldTransform(pose);
  b.body->activate(true);
  b.writtenPos = pos;
  b.writtenRot = rot;
  b.written = true;
}

namespace {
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
  Vec3 worldCenter = pos + rot * Vec3::scale(scale, center);
  if (!shapeChanged && pos == p.position && rot == p.rotation && worldCenter == p.worldCenter) return;
  if (shapeChanged) {
    unplaceCollider(p);
    p.shape.reset();
    p.mesh = nullptr;
    Vec3 s = absv(scale);
    switch (key.kind) {
      case Collider::Shape::Box:
        p.shape = std::make_unique<btBoxShape>(bt(absv(Vec3::scale(s, key.size)) * 0.5f));
        break;
      case Collider::Shape::Sphere:
        p.shape = std::make_unique<btSphereShape>(std::fabs(key.radius) * maxAbs(s));
        break;
      case Collider::Shape::Capsule: {
        float sa = component(s, key.axis);
        float so = key.axis == 0   ? std::max(s.y, s.z)
                   : key.axis == 1 ? std::max(s.x, s.z)
                                   : std::max(s.x, s.y);
        float r = std::fabs(key.radius) * so;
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

  if (shapeChanged && p.group) markStale(*p.group);
  if (!p.shape) return;
  if (key.kind == Collider::Shape::Mesh) {
    btTransform pose(bt(rot), bt(pos));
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
      p.body->compound->updateChildTransform(p.childIndex, local, false);
      if (moved.empty() || moved.back() != p.body) moved.push_back(p.body);
    }
  }
  std::sort(moved.begin(), moved.end());
  moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
  for (BodyProxy* b : moved) b->compound->recalculateLocalAabb();
}

// ---------------------------------------------------------------- groups

namespace {
Vec3 minv(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 maxv(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The bounds of the box lo..hi turned by `rotation` and moved by `offset`.
void turnBounds(Vec3 lo, Vec3 hi, Quat rotation, Vec3 offset, Vec3& outLo, Vec3& outHi) {
  Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  Vec3 ax = rotation * Vec3::right(), ay = rotation * Vec3::up(), az = rotation * Vec3::forward();
  Vec3 we = absv(ax) * e.x + absv(ay) * e.y + absv(az) * e.z;
  Vec3 wc = offset + rotation * c;
  outLo = wc - we;
  outHi = wc + we;
}
}  // namespace

namespace {
// Whether a contact between a trigger and another collider can count: the other has a shape, a
// pair of triggers is found from the first one's side, and a body is on one side but not on both.
bool mayTouch(const GroupProxy::Member& trigger, const GroupProxy::Member& q) {
  if (q.proxy == trigger.proxy || !q.solid || (q.trigger && q.id < trigger.id)) return false;
  if (!trigger.body && !q.body) return false;
  return !(trigger.body && trigger.body == q.body);
}

std::uint64_t pathVersion(const ColliderProxy& m, const Transform& root) {
  std::uint64_t v = 0;
  for (const Transform* t = &m.collider->transform(); t && t != &root; t = t->parent())
    v = std::max(v, t->localVersion());
  return v;
}

// World bounds of a box in the group's frame, where the group was last placed.
void placedBounds(const GroupProxy& g, Vec3 lo, Vec3 hi, Vec3& outLo, Vec3& outHi) {
  Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  const Vec3* a = g.rootAxes;
  Vec3 we = absv(a[0]) * e.x + absv(a[1]) * e.y + absv(a[2]) * e.z;
  Vec3 wc = g.rootPosition + a[0] * c.x + a[1] * c.y + a[2] * c.z;
  outLo = wc - we;
  outHi = wc + we;
}

// Walks the tree without allocating while it is shallow (it always is in practice).
class NodeStack {
 public:
  void push(const btDbvtNode* n, float t = 0) {
    if (size_ < kInline)
      inline_[size_] = {n, t};
    else
      spill_.push_back({n, t});
    ++size_;
  }
  bool empty() const { return size_ == 0; }
  std::pair<const btDbvtNode*, float> pop() {
    --size_;
    if (size_ < kInline) return inline_[size_];
    auto e = spill_.back();
    spill_.pop_back();
    return e;
  }

 private:
  static constexpr std::size_t kInline = 64;
  std::pair<const btDbvtNode*, float> inline_[kInline];
  std::vector<std::pair<const btDbvtNode*, float>> spill_;
  std::size_t size_ = 0;
};

Vec3 nodeMin(const btDbvtNode* n) { return fromBt(n->volume.Mins()); }
Vec3 nodeMax(const btDbvtNode* n) { return fromBt(n->volume.Maxs()); }

// Calls fn on every group whose leaf overlaps lo..hi.
template <class Fn>
void forGroupsInBox(const btDbvtNode* root, Vec3 lo, Vec3 hi, Fn&& fn) {
  if (!root) return;
  NodeStack stack;
  stack.push(root);
  while (!stack.empty()) {
    const btDbvtNode* n = stack.pop().first;
    if (!boundsOverlap(nodeMin(n), nodeMax(n), lo, hi)) continue;
    if (n->isleaf()) {
      fn(*static_cast<GroupProxy*>(n->data));
    } else {
      stack.push(n->childs[1]);
      stack.push(n->childs[0]);
    }
  }
}

// A ray o + t d with what the box tests need precomputed.
struct RaySlabs {
  RaySlabs(Vec3 origin, Vec3 d) : o(origin) {
    for (int i = 0; i < 3; ++i) {
      float di = component(d, i);
      parallel[i] = di == 0;
      inv[i] = parallel[i] ? 0 : 1 / di;
    }
  }
  // Where the ray (t in 0..maxT) enters lo..hi; false when it misses.
  bool enters(Vec3 lo, Vec3 hi, float maxT, float& enter) const {
    float t0 = 0, t1 = maxT;
    auto slab = [&](float oi, float invI, bool parallelI, float l, float h) {
      if (parallelI) return !(oi < l || oi > h);
      float a = (l - oi) * invI, b = (h - oi) * invI;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      return !(t0 > t1);
    };
    if (!slab(o.x, inv[0], parallel[0], lo.x, hi.x) || !slab(o.y, inv[1], parallel[1], lo.y, hi.y) ||
        !slab(o.z, inv[2], parallel[2], lo.z, hi.z))
      return false;
    enter = t0;
    return true;
  }
  Vec3 o;
  float inv[3];
  bool parallel[3];
};

// Calls fn(group) on the groups whose leaves the ray meets, nearer subtrees first; fn may
// lower `reach` (the closest hit so far) to skip what lies beyond.
template <class Fn>
void forGroupsOnRay(const btDbvtNode* root, const RaySlabs& ray, float& reach, Fn&& fn) {
  float enter = 0;
  if (!root || !ray.enters(nodeMin(root), nodeMax(root), reach, enter)) return;
  NodeStack stack;
  stack.push(root, enter);
  while (!stack.empty()) {
    auto [n, t] = stack.pop();
    if (t > reach) continue;
    if (n->isleaf()) {
      fn(*static_cast<GroupProxy*>(n->data));
      continue;
    }
    float ta = 0, tb = 0;
    bool a = ray.enters(nodeMin(n->childs[0]), nodeMax(n->childs[0]), reach, ta);
    bool b = ray.enters(nodeMin(n->childs[1]), nodeMax(n->childs[1]), reach, tb);
    if (a && b && ta <= tb) {
      stack.push(n->childs[1], tb);
      stack.push(n->childs[0], ta);
    } else if (a && b) {
      stack.push(n->childs[0], ta);
      stack.push(n->childs[1], tb);
    } else if (a) {
      stack.push(n->childs[0], ta);
    } else if (b) {
      stack.push(n->childs[1], tb);
    }
  }
}
}  // namespace

void PhysicsSystem::gatherGroup(GroupProxy& g) {
  g.stale = false;
  Transform& root = *g.root;
  g.descendantsVersion = root.descendantsVersion();
  g.rootScale = root.lossyScale();
  Quat inv = root.rotation().inverse();
  Vec3 origin = root.position();
  g.hasBounds = false;
  g.triggers.clear();
  g.gathered.clear();
  for (ColliderProxy* m : g.members) {
    syncCollider(*m);
    m->pathVersion = pathVersion(*m, root);
    GroupProxy::Member& info = g.gathered.emplace_back(
        GroupProxy::Member{m, m->collider, m->id, m->body, m->shape != nullptr, m->key.trigger});
    if (!m->shape) continue;
    turnBounds(m->boundsMin - origin, m->boundsMax - origin, inv, Vec3::zero(), info.localMin, info.localMax);
    g.localMin = g.hasBounds ? minv(g.localMin, info.localMin) : info.localMin;
    g.localMax = g.hasBounds ? maxv(g.localMax, info.localMax) : info.localMax;
    g.hasBounds = true;
    if (m->key.trigger) g.triggers.push_back(g.gathered.size() - 1);
  }
  triggerOrderStale_ = true;
  bool listed = std::find(triggerGroups_.begin(), triggerGroups_.end(), &g) != triggerGroups_.end();
  if (!g.triggers.empty() && !listed) triggerGroups_.push_back(&g);
  if (g.triggers.empty() && listed) std::erase(triggerGroups_, &g);
  // Contacts among the members stay as they are while the members keep their places.
  g.insidePairs.clear();
  for (std::size_t ti : g.triggers) {
    const GroupProxy::Member& tm = g.gathered[ti];
    ColliderProxy* t = tm.proxy;
    for (const GroupProxy::Member& q : g.gathered)
      if (mayTouch(tm, q) &&
          boundsOverlap(t->boundsMin, t->boundsMax, q.proxy->boundsMin, q.proxy->boundsMax) &&
          exactOverlap(*t, *q.proxy))
        g.insidePairs.push_back({t, q.proxy, q.id});
  }
  placeGroup(g);
}

void PhysicsSystem::placeGroup(GroupProxy& g) {
  Transform& root = *g.root;
  g.rootStamp = root.poseStamp();
  if (!g.mobile) ++staticVersion_;
  if (!g.hasBounds) {
    if (g.leaf) tree_->remove(g.leaf);
    g.leaf = nullptr;
    return;
  }
  Quat rotation = root.rotation();
  g.rootPosition = root.position();
  g.rootAxes[0] = rotation * Vec3::right();
  g.rootAxes[1] = rotation * Vec3::up();
  g.rootAxes[2] = rotation * Vec3::forward();
  placedBounds(g, g.localMin, g.localMax, g.worldMin, g.worldMax);
  btDbvtVolume vol = btDbvtVolume::FromMM(bt(g.worldMin), bt(g.worldMax));
  // Leaves are kept a little larger than their groups, so that small moves leave the tree alone;
  // queries test the exact shapes anyway.
  if (g.leaf)
    tree_->update(g.leaf, vol, kLeafMargin);
  else
    g.leaf = tree_->insert(vol, &g);
}

void PhysicsSystem::updateGroup(GroupProxy& g) {
  Transform& root = *g.root;
  if (!g.stale && root.descendantsVersion() != g.descendantsVersion) {
    // Something below the root moved: a label or a marker, or one of the members?
    bool membersMoved = false;
    for (ColliderProxy* m : g.members)
      if (pathVersion(*m, root) != m->pathVersion) {
        membersMoved = true;
        break;
      }
    if (!membersMoved) g.descendantsVersion = root.descendantsVersion();
  }
  if (g.stale || root.descendantsVersion() != g.descendantsVersion) {
    gatherGroup(g);
  } else if (root.poseStamp() != g.rootStamp) {
    if (root.lossyScale() == g.rootScale)
      placeGroup(g);
    else
      gatherGroup(g);
  } else {
    return;
  }
  makeMobile(g);
}

void PhysicsSystem::makeMobile(GroupProxy& g) {
  if (g.mobile) return;
  g.mobile = true;
  mobileGroups_.push_back(&g);
  ++staticVersion_;
}

void PhysicsSystem::updateGroups(bool all) {
  while (!staleGroups_.empty()) {
    GroupProxy* g = staleGroups_.back();
    staleGroups_.pop_back();
    g->queued = false;
    if (g->stale) gatherGroup(*g);
  }
  for (GroupProxy* g : all ? groupList_ : mobileGroups_) updateGroup(*g);
  movesSeen_ = Transform::moveCount();
}

void PhysicsSystem::prepareQuery() {
  if (!world_) {
    syncTransforms();
    return;
  }
  const Clock& c = world_->clock();
  if (c.frameCount != syncedFrame_ || c.physicsStepCount != syncedStep_) {
    updateGroups(true);
    syncedFrame_ = c.frameCount;
    syncedStep_ = c.physicsStepCount;
  } else if (Transform::moveCount() != movesSeen_ || !staleGroups_.empty()) {
    updateGroups(false);
  }
}

void PhysicsSystem::syncTransforms() {
  if (syncing_) return;
  syncing_ = true;
  for (auto& b : bodies_) syncBody(*b);
  for (auto& p : colliders_) syncCollider(*p);
  for (auto& b : bodies_)
    if (b->dirty) rebuildCompound(*b);
  updateGroups(true);
  syncing_ = false;
  if (world_) {
    syncedFrame_ = world_->clock().frameCount;
    syncedStep_ = world_->clock().physicsStepCount;
  }
}

// ---------------------------------------------------------------- the step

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
}

void PhysicsSystem::writeBack(BodyProxy& b) {
  if (b.kinematic || !b.inWorld) return;
  const btTransform& t = b.body->getWorldTransform();
  Transform& tr = b.rb->transform();
  tr.setPosition(fromBt(t.getOrigin()));
  tr.setRotation(fromBt(t.getRotation()));
  b.writtenPos = tr.position();
  b.writtenRot = tr.rotation();
  b.written = true;
}

// ---------------------------------------------------------------- triggers

bool PhysicsSystem::exactOverlap(ColliderProxy& a, ColliderProxy& b) {
  if (!a.shape || !b.shape) return false;
  using Shape = Collider::Shape;
  Shape ka = a.key.kind, kb = b.key.kind;
  if (ka == Shape::Mesh && kb == Shape::Mesh) return false;
  if (ka != Shape::Mesh && kb != Shape::Mesh) {
    if (int(ka) > int(kb)) return exactOverlap(b, a);  // one order per pair of kinds
    switch (ka) {
      case Shape::Box:
        return kb == Shape::Box      ? shapes::overlaps(a.box, b.box)
               : kb == Shape::Sphere ? shapes::overlaps(a.box, b.sphere)
                                     : shapes::overlaps(a.box, b.capsule);
      case Shape::Sphere:
        return kb == Shape::Sphere ? shapes::overlaps(a.sphere, b.sphere)
                                   : shapes::overlaps(b.capsule, a.sphere);
      default:
        return shapes::overlaps(a.capsule, b.capsule);
    }
  }
  updateObjectPose(a);
  updateObjectPose(b);
  OverlapResult result;
  dynamics_->contactPairTest(&a.object, &b.object, result);
  return result.hit;
}

void PhysicsSystem::updateTriggers() {
  std::vector<Pair> now;
  now.swap(pairScratch_);
  now.clear();
  // Bodies' groups by where they start along x, to find those a trigger spans.
  mobileSweep_.clear();
  float widest = 0;
  for (GroupProxy* h : mobileGroups_) {
    // (A group at a NaN position overlaps nothing: it goes last, where no trigger looks.)
    mobileSweep_.push_back({std::isnan(h->worldMin.x) ? mathf::kInfinity : h->worldMin.x, h});
    widest = std::max(widest, h->worldMax.x - h->worldMin.x);
  }
  std::sort(mobileSweep_.begin(), mobileSweep_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Triggers in registration order, each one's contacts sorted: the step's pairs come out in order.
  if (triggerOrderStale_) {
    triggerOrder_.clear();
    for (GroupProxy* g : triggerGroups_)
      for (std::size_t ti : g->triggers) triggerOrder_.push_back({g->gathered[ti].id, g, ti});
    std::sort(triggerOrder_.begin(), triggerOrder_.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    triggerOrderStale_ = false;
  }
  for (const TriggerEntry& entry : triggerOrder_) {
    std::size_t first = now.size();
    GroupProxy* g = entry.group;
    const GroupProxy::Member& tm = g->gathered[entry.member];
    ColliderProxy* t = tm.proxy;
    for (auto& ip : g->insidePairs) {
      if (ip.trigger != t) continue;
      if (ip.listenersVersion != Component::activityVersion()) {
        ip.listeners = listenersOf(*t) | listenersOf(*ip.other);
        ip.listenersVersion = Component::activityVersion();
      }
      now.push_back({t->id, ip.otherId, t, ip.other, ip.listeners, ip.listenersVersion});
    }
    // The trigger takes its own pose only when something may touch it.
    Vec3 tLo, tHi;
    placedBounds(*g, tm.localMin, tm.localMax, tLo, tHi);
    bool synced = false;
    auto tryGroup = [&](GroupProxy& h) {
      for (const GroupProxy::Member& q : h.gathered) {
        if (!mayTouch(tm, q)) continue;
        Vec3 lo, hi;
        placedBounds(h, q.localMin, q.localMax, lo, hi);
        if (!boundsOverlap(tLo, tHi, lo, hi)) continue;
        if (!synced) {
          syncCollider(*t);
          synced = true;
        }
        syncCollider(*q.proxy);
        if (boundsOverlap(t->boundsMin, t->boundsMax, q.proxy->boundsMin, q.proxy->boundsMax) &&
            exactOverlap(*t, *q.proxy))
          now.push_back({t->id, q.id, t, q.proxy});
      }
    };
    // Bodies can be anywhere: their groups are looked at one by one. Groups without a body only
    // matter to a trigger on a body, and stay where they are: those around the trigger are kept
    // until it leaves their neighbourhood or one of them changes.
    auto from = std::lower_bound(mobileSweep_.begin(), mobileSweep_.end(), tLo.x - widest,
                                 [](const auto& e, float x) { return e.first < x; });
    for (auto it = from; it != mobileSweep_.end() && it->first <= tHi.x; ++it)
      if (GroupProxy* h = it->second; h != g && boundsOverlap(tLo, tHi, h->worldMin, h->worldMax))
        tryGroup(*h);
    auto sortContacts = [&] { std::sort(now.begin() + std::ptrdiff_t(first), now.end()); };
    if (!tm.body) {
      sortContacts();
      continue;
    }
    auto& around = t->around;
    if (around.version != staticVersion_ || !boundsOverlap(tLo, tLo, around.lo, around.hi) ||
        !boundsOverlap(tHi, tHi, around.lo, around.hi)) {
      constexpr float kNeighbourhood = 1;
      Vec3 m{kNeighbourhood, kNeighbourhood, kNeighbourhood};
      around.lo = tLo - m;
      around.hi = tHi + m;
      around.version = staticVersion_;
      around.groups.clear();
      forGroupsInBox(tree_->m_root, around.lo, around.hi, [&](GroupProxy& h) {
        if (!h.mobile && &h != g) around.groups.push_back(&h);
      });
    }
    for (GroupProxy* h : around.groups)
      if (boundsOverlap(tLo, tHi, h->worldMin, h->worldMax)) tryGroup(*h);
    sortContacts();
  }
  if (!std::is_sorted(now.begin(), now.end())) std::sort(now.begin(), now.end());
  std::vector<Pair> before;
  before.swap(pairs_);

  // One event per pair, in pair order: enter (new), stay (kept), exit (gone). Colliders that leave
  // meanwhile have their pairs taken out of `now` afterwards.
  dispatching_ = true;
  leftWhileDispatching_.clear();
  std::uint64_t removals = colliderRemovals_;
  std::size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    bool valid = colliderRemovals_ == removals;
    if (j == now.size() || (i < before.size() && before[i] < now[j])) {
      dispatch(2, before[i++], valid);
    } else if (i == before.size() || now[j] < before[i]) {
      dispatch(0, now[j++], valid);
    } else {
      dispatch(1, now[j], valid);
      ++i;
      ++j;
    }
  }
  dispatching_ = false;
  if (!leftWhileDispatching_.empty())
    std::erase_if(now, [this](const Pair& pr) {
      return std::find(leftWhileDispatching_.begin(), leftWhileDispatching_.end(), pr.trigger) !=
                 leftWhileDispatching_.end() ||
             std::find(leftWhileDispatching_.begin(), leftWhileDispatching_.end(), pr.other) !=
                 leftWhileDispatching_.end();
    });
  pairs_.swap(now);
  pairScratch_.swap(before);
}

unsigned PhysicsSystem::listenersOf(ColliderProxy& p) {
  std::uint64_t version = Component::activityVersion();
  if (p.listenersVersion != version || p.listenersBody != p.body) {
    GameObject& o = p.collider->object();
    p.listeners = triggerHooksOn(o);
    if (p.body && &p.body->rb->object() != &o) p.listeners |= triggerHooksOn(p.body->rb->object());
    p.listenersVersion = version;
    p.listenersBody = p.body;
  }
  return p.listeners;
}

void PhysicsSystem::dispatch(int kind, const Pair& pair, bool proxiesValid) {
  ColliderProxy* pa = pair.triggerProxy;
  ColliderProxy* pb = pair.otherProxy;
  if (!proxiesValid) {
    auto ia = findById(colliders_, pair.trigger), ib = findById(colliders_, pair.other);
    if (ia == colliders_.end() || ib == colliders_.end()) return;  // left physics meanwhile
    pa = ia->get();
    pb = ib->get();
  }
  // A contact found this step may carry who hears it (kept while nothing's activity changed).
  bool known = proxiesValid && kind != 2 && pair.listenersVersion == Component::activityVersion();
  unsigned heard = known ? pair.listeners : listenersOf(*pa) | listenersOf(*pb);
  if (!(heard & hookBit(kind))) return;
  Ref<Collider> a(pa->collider), b(pb->collider);
  auto send = [this, kind](const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    GameObject& o = self->object();
    Rigidbody* rb = bodyOf(*self);
    Ref<GameObject> bodyObject(rb && &rb->object() != &o ? &rb->object() : nullptr);
    callTriggerHook(o, kind, *other, other);
    if (GameObject* bo = bodyObject.get(); bo && other) callTriggerHook(*bo, kind, *other, other);
  };
  send(a, b);
  send(b, a);
}

// ---------------------------------------------------------------- queries

namespace {
bool passes(GroupProxy::Member& m, LayerMask mask, TriggerHits triggers) {
  if (!m.solid || (triggers == TriggerHits::Ignore && m.trigger)) return false;
  if (m.layerVersion != GameObject::layerVersion()) {
    m.layerMask = Layers::maskOf(m.collider->object().layer());
    m.layerVersion = GameObject::layerVersion();
  }
  return (m.layerMask & mask) != 0;
}
float clampLength(float maxDistance) {
  if (!(maxDistance == maxDistance)) return Physics::kUnlimited;  // NaN
  return std::min(maxDistance, Physics::kUnlimited);
}
}  // namespace

template <class Fn>
void PhysicsSystem::forCandidatesOnRay(Vec3 origin, Vec3 d, float& reach, LayerMask mask,
                                       TriggerHits triggers, Fn&& fn) {
  RaySlabs ray(origin, d);
  forGroupsOnRay(tree_->m_root, ray, reach, [&](GroupProxy& g) {
    for (GroupProxy::Member& m : g.gathered) {
      if (!passes(m, mask, triggers)) continue;
      Vec3 lo, hi;
      float enter = 0;
      placedBounds(g, m.localMin, m.localMax, lo, hi);
      if (!ray.enters(lo, hi, reach, enter)) continue;
      syncCollider(*m.proxy);
      fn(*m.proxy);
    }
  });
}

bool PhysicsSystem::rayCollider(ColliderProxy& p, Vec3 o, Vec3 d, float maxT, RaycastHit& out) {
  shapes::Hit h;
  constexpr float tol = Physics::kSurfaceTolerance;
  switch (p.key.kind) {
    case Collider::Shape::Box:
      if (shapes::contains(p.box, o, tol) || !shapes::raycast(p.box, o, d, maxT, h)) return false;
      break;
    case Collider::Shape::Sphere:
      if (shapes::contains(p.sphere, o, tol) || !shapes::raycast(p.sphere, o, d, maxT, h)) return false;
      break;
    case Collider::Shape::Capsule:
      if (shapes::contains(p.capsule, o, tol) || !shapes::raycast(p.capsule, o, d, maxT, h)) return false;
      break;
    case Collider::Shape::Mesh: {
      if (!p.mesh) return false;
      Quat inv = p.rotation.inverse();
      Vec3 s = p.scale;
      auto toLocal = [&](Vec3 v) { return Vec3{v.x / s.x, v.y / s.y, v.z / s.z}; };
      MeshRay cb;
      cb.origin = toLocal(inv * (o - p.position));
      cb.dir = toLocal(inv * d);
      cb.maxT = maxT;
      cb.flip = s.x * s.y * s.z < 0;
      p.mesh->bulletShape()->performRaycast(&cb, bt(cb.origin), bt(cb.origin + cb.dir * maxT));
      if (!cb.found) return false;
      h.t = cb.best.t;
      h.point = o + d * h.t;
      h.normal = (p.rotation * toLocal(cb.best.normal)).normalized();
      break;
    }
  }
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.t;
  out.collider = p.collider;
  return true;
}

bool PhysicsSystem::sphereCollider(ColliderProxy& p, Vec3 center, float radius) {
  shapes::Sphere s{center, radius};
  switch (p.key.kind) {
    case Collider::Shape::Box:
      return shapes::overlaps(p.box, s);
    case Collider::Shape::Sphere:
      return shapes::overlaps(p.sphere, s);
    case Collider::Shape::Capsule:
      return shapes::overlaps(p.capsule, s);
    case Collider::Shape::Mesh: {
      if (!p.mesh) return false;
      Quat inv = p.rotation.inverse();
      Vec3 sc = p.scale;
      Vec3 lc = inv * (center - p.position);
      lc = {lc.x / sc.x, lc.y / sc.y, lc.z / sc.z};
      Vec3 ext{radius / std::fabs(sc.x), radius / std::fabs(sc.y), radius / std::fabs(sc.z)};
      // A rotated sphere's local extent is bounded by the largest axis extent.
      float e = std::max({ext.x, ext.y, ext.z});
      MeshSphere cb;
      cb.position = p.position;
      cb.rotation = p.rotation;
      cb.scale = sc;
      cb.sphere = s;
      p.mesh->bulletShape()->processAllTriangles(&cb, bt(lc - Vec3{e, e, e}), bt(lc + Vec3{e, e, e}));
      return cb.found;
    }
  }
  return false;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, TriggerHits triggers) {
  Vec3 d = direction.normalized();
  float maxT = clampLength(maxDistance);
  if (d == Vec3::zero() || !(maxT > 0)) return std::nullopt;
  prepareQuery();
  std::optional<RaycastHit> best;
  std::uint64_t bestId = 0;
  float reach = maxT;  // nothing beyond the closest hit so far can win
  forCandidatesOnRay(origin, d, reach, mask, triggers, [&](ColliderProxy& p) {
    RaycastHit hit;
    if (!rayCollider(p, origin, d, maxT, hit)) return;
    if (!best || hit.distance < best->distance || (hit.distance == best->distance && p.id < bestId)) {
      best = hit;
      bestId = p.id;
      reach = std::min(reach, hit.distance);
    }
  });
  return best;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  LayerMask mask, TriggerHits triggers) {
  std::vector<std::pair<std::uint64_t, RaycastHit>> hits;
  Vec3 d = direction.normalized();
  float maxT = clampLength(maxDistance);
  if (d == Vec3::zero() || !(maxT > 0)) return {};
  prepareQuery();
  float reach = maxT;
  forCandidatesOnRay(origin, d, reach, mask, triggers, [&](ColliderProxy& p) {
    RaycastHit hit;
    if (rayCollider(p, origin, d, maxT, hit)) hits.emplace_back(p.id, hit);
  });
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (auto& [id, h] : hits) out.push_back(h);
  return out;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    TriggerHits triggers) {
  std::vector<std::pair<std::uint64_t, Collider*>> found;
  if (!(radius >= 0)) return {};
  prepareQuery();
  Vec3 r{radius, radius, radius};
  // Bounds wholly inside the sphere need no shape tests; bounds beyond it, none either.
  auto within = [&](Vec3 lo, Vec3 hi) {
    return maxv(absv(lo - center), absv(hi - center)).sqrMagnitude() <= radius * radius;
  };
  auto beyond = [&](Vec3 lo, Vec3 hi) {
    Vec3 nearest = minv(maxv(center, lo), hi);
    return (nearest - center).sqrMagnitude() > radius * radius;
  };
  // Each group's finds come in registration order; the groups' runs are put in order by their
  // first ids, and sorted as a whole only when runs interleave.
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // [begin, end) in found
  forGroupsInBox(tree_->m_root, center - r, center + r, [&](GroupProxy& g) {
    bool groupWithin = within(g.worldMin, g.worldMax);
    std::size_t begin = found.size();
    for (GroupProxy::Member& m : g.gathered) {
      if (!passes(m, mask, triggers)) continue;
      if (!groupWithin) {
        Vec3 lo, hi;
        placedBounds(g, m.localMin, m.localMax, lo, hi);
        if (beyond(lo, hi)) continue;
        if (!within(lo, hi)) {
          syncCollider(*m.proxy);
          if (!sphereCollider(*m.proxy, center, radius)) continue;
        }
      }
      found.emplace_back(m.id, m.collider);
    }
    if (found.size() > begin) runs.emplace_back(begin, found.size());
  });
  std::sort(runs.begin(), runs.end(),
            [&](auto& a, auto& b) { return found[a.first].first < found[b.first].first; });
  std::vector<Collider*> out;
  out.reserve(found.size());
  std::uint64_t last = 0;
  bool ordered = true;
  for (auto [begin, end] : runs) {
    ordered = ordered && (out.empty() || found[begin].first > last);
    for (std::size_t k = begin; k < end; ++k) out.push_back(found[k].second);
    last = found[end - 1].first;
  }
  if (!ordered) {
    std::sort(found.begin(), found.end());
    for (std::size_t k = 0; k < found.size(); ++k) out[k] = found[k].second;
  }
  return out;
}

// ---------------------------------------------------------------- free functions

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
