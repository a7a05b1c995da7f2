#pragma once
// What physics keeps about colliders, bodies and groups of colliders, shared by the files of the
// physics system, with small conversions to and from Bullet's types.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/shape_math.h"

struct btDbvtNode;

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

namespace physics_detail {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) {
  return Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}.normalized();
}
inline Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float maxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Proxies are kept in vectors sorted by registration id: stepping walks them in that order.
template <class T>
inline bool byId(std::uint64_t id, const std::unique_ptr<T>& p) {
  return id < p->id;
}
template <class T>
inline auto findById(std::vector<std::unique_ptr<T>>& list, std::uint64_t id) {
  auto it = std::lower_bound(list.begin(), list.end(), id,
                             [](const std::unique_ptr<T>& p, std::uint64_t v) { return p->id < v; });
  return it != list.end() && (*it)->id == id ? it : list.end();
}

inline Vec3 axisVector(int axis) {
  return axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward();
}
inline float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

inline bool boundsOverlap(Vec3 aMin, Vec3 aMax, Vec3 bMin, Vec3 bMax) {
  return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
         bMin.z <= aMax.z;
}
inline Vec3 minv(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 maxv(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Whether a contact between a trigger and another collider can count: the other has a shape, a
// pair of triggers is found from the first one's side, and a body is on one side but not on both.
inline bool mayTouch(const GroupProxy::Member& trigger, const GroupProxy::Member& q) {
  if (q.proxy == trigger.proxy || !q.solid || (q.trigger && q.id < trigger.id)) return false;
  if (!trigger.body && !q.body) return false;
  return !(trigger.body && trigger.body == q.body);
}

}  // namespace physics_detail

}  // namespace plat
