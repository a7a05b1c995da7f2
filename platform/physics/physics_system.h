#pragma once
// The world's physics: a Bullet dynamics world for the simulation and our own bounding-volume tree
// for queries and trigger contacts. The tree holds groups of colliders that move together (below
// the topmost object with a rigid body, or one object's own), each by its bounds in its root's
// frame; a collider's own pose is taken when a query or a contact reaches its group.
//
// Each physics step: groups take their roots' poses (so colliders carried by moving parents or
// agents follow them). When something is dynamic, pending forces are applied, static colliders
// and kinematic bodies take their poses from the transforms, as do dynamic bodies moved by game
// code, the world is simulated and dynamic poses are written back to the transforms. Then
// trigger contacts are compared with the previous step into a list of enter, stay and exit events,
// which are sent once the pass is over, in (trigger, other) registration order, to the components
// of both colliders' objects and of their rigid bodies' objects when those differ. An event whose
// collider was destroyed or left physics by the time it is sent is dropped. A pair needs a rigid
// body on at least one side and two different bodies. A collider that leaves physics drops its
// pairs without an exit.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"

class btDbvt;
struct btDbvtNode;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace plat {

enum class TriggerEventKind { Enter, Stay, Exit };

// One trigger pair's change in a step, kept until the next step's trigger pass.
struct TriggerEvent {
  TriggerEventKind kind;
  Ref<Collider> trigger, other;
  unsigned listeners = 0;  // who hears it, while Component::activityVersion() is listenersVersion
  std::uint64_t listenersVersion = ~std::uint64_t(0);
};

// The Component hook flag of an event kind.
unsigned triggerHookBit(TriggerEventKind kind);

class PhysicsSystem final : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The world's physics system, added on first use.
  static PhysicsSystem& of(World& world);
  // The current world's system, or nullptr when none exists.
  static PhysicsSystem* current();

  void physicsStep(float fixedDelta) override;
  void objectReparented(GameObject& object) override;

  // Queries (see physics.h).
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                    TriggerHits triggers);
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                     TriggerHits triggers);
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, TriggerHits triggers);
  void syncTransforms();

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t triggerPairCount() const { return pairs_.size(); }

  // Called by the components.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  // teardown: the body's object is being freed; its hierarchy is not walked.
  void removeBody(Rigidbody& rb, bool teardown = false);
  // A collider's size, placement, kind or trigger flag changed.
  void colliderChanged(Collider& c);
  void bodySettingsChanged(Rigidbody& rb);
  Vec3 bodyVelocity(const Rigidbody& rb) const;
  void setBodyVelocity(Rigidbody& rb, Vec3 v);
  Vec3 bodyAngularVelocity(const Rigidbody& rb) const;
  void setBodyAngularVelocity(Rigidbody& rb, Vec3 w);
  Rigidbody* bodyOf(const Collider& c) const;

 private:
  // Ordered by registration ids. A collider leaving physics takes its pairs with it, so the
  // proxies of a listed pair are alive.
  struct Pair {
    std::uint64_t trigger, other;
    ColliderProxy* triggerProxy = nullptr;
    ColliderProxy* otherProxy = nullptr;
    unsigned listeners = 0;  // who hears it, when known while this activity version holds
    std::uint64_t listenersVersion = ~std::uint64_t(0);
    bool operator<(const Pair& o) const {
      return trigger != o.trigger ? trigger < o.trigger : other < o.other;
    }
    bool operator==(const Pair& o) const { return trigger == o.trigger && other == o.other; }
  };
  // Brings the query tree up to date before a query: every group at a new frame or step, else
  // those that can move.
  void prepareQuery();
  void syncCollider(ColliderProxy& p);
  void syncBody(BodyProxy& b);
  void updateSimulationPoses();
  void updateObjectPose(ColliderProxy& p);
  void rebuildCompound(BodyProxy& b);
  void placeCollider(ColliderProxy& p);
  void unplaceCollider(ColliderProxy& p);
  void addBodyToWorld(BodyProxy& b);
  void removeBodyFromWorld(BodyProxy& b);
  void applyBodySettings(BodyProxy& b);
  void reassignColliders(GameObject& root);
  BodyProxy* findBodyFor(const GameObject& o) const;
  Transform& groupRootFor(GameObject& o) const;
  void joinGroup(ColliderProxy& p, Transform& root);
  void leaveGroup(ColliderProxy& p);
  void regroup(GameObject& root);
  void markStale(GroupProxy& g);
  void gatherGroup(GroupProxy& g);
  void placeGroup(GroupProxy& g);
  void updateGroup(GroupProxy& g);
  void makeMobile(GroupProxy& g);
  void updateGroups(bool all);
  void writeBack(BodyProxy& b);
  // Finds the step's pairs and turns them into events_; no game code runs meanwhile.
  void updateTriggers();
  void sendTriggerEvents();
  static unsigned listenersOf(ColliderProxy& p);
  bool exactOverlap(ColliderProxy& a, ColliderProxy& b);
  // Calls fn on each collider passing the mask whose bounds the ray meets within `reach`, brought
  // up to date, nearer groups first; fn may lower `reach`.
  template <class Fn>
  void forCandidatesOnRay(Vec3 origin, Vec3 direction, float& reach, LayerMask mask, TriggerHits triggers,
                          Fn&& fn);
  bool rayCollider(ColliderProxy& p, Vec3 origin, Vec3 dir, float maxT, RaycastHit& hit);
  bool sphereCollider(ColliderProxy& p, Vec3 center, float radius);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btDbvt> tree_;

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;                     // sorted by registration id
  std::vector<std::unique_ptr<BodyProxy>> bodies_;                            // sorted by id
  std::unordered_map<const Transform*, std::unique_ptr<GroupProxy>> groups_;  // by root
  std::vector<GroupProxy*> groupList_;                                        // in creation order
  std::vector<GroupProxy*> mobileGroups_;                                     // looked at before every query
  std::vector<GroupProxy*> staleGroups_;  // to gather before the next query
  std::vector<Pair> pairs_;               // overlapping trigger pairs after the last step, sorted
  std::vector<Pair> pairScratch_;
  std::vector<TriggerEvent> events_;        // of the last trigger pass
  std::vector<GroupProxy*> triggerGroups_;  // the groups with triggers
  struct TriggerEntry {
    std::uint64_t id;
    GroupProxy* group;
    std::size_t member;  // in the group's gathered members
  };
  std::vector<TriggerEntry> triggerOrder_;  // every trigger by registration id
  bool triggerOrderStale_ = true;
  std::vector<std::pair<float, GroupProxy*>> mobileSweep_;  // for the trigger pass
  std::uint64_t staticVersion_ = 0;  // changes when a group without a body moves, comes or goes
  std::uint64_t nextColliderId_ = 1;
  std::uint64_t nextBodyId_ = 1;
  Vec3 gravity_{0, -9.81f, 0};
  World* world_ = nullptr;  // set by of(); without it every query syncs
  std::int64_t syncedFrame_ = -1, syncedStep_ = -1;
  bool syncing_ = false;
  int dynamicBodies_ = 0;           // in the world and not kinematic
  bool simulatedLastStep_ = false;  // the last step ran the simulation
  std::uint64_t movesSeen_ = 0;     // Transform::moveCount() at the last group update
  bool simulationStale_ = false;
};

}  // namespace plat
