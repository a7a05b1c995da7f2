// Groups of colliders that move together, and the query tree of their bounds: who belongs where,
// when a group's bounds are gathered again or only moved, and bringing the tree up to date.
#include "platform/physics/physics_system.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/physics/proxies.h"
#include "platform/physics/query_tree.h"

namespace plat {

using namespace physics_detail;

namespace {
constexpr float kLeafMargin = 0.1f;

// Largest localVersion from the member's transform up to the root, with the root left out, so that
// moving the root alone does not count as a member moving. With versions 4 and 9 below the root
// the result is 9.
std::uint64_t pathVersion(const ColliderProxy& m, const Transform& root) {
  std::uint64_t v = 0;
  for (const Transform* t = &m.collider->transform(); t && t != &root; t = t->parent())
    v = std::max(v, t->localVersion());
  return v;
}
}  // namespace

// The gathering itself waits for updateGroups; queued keeps a group from entering staleGroups_
// twice.
void PhysicsSystem::markStale(GroupProxy& g) {
  g.stale = true;
  if (!g.queued) {
    g.queued = true;
    staleGroups_.push_back(&g);
  }
}

// p must be in no group, since its group pointer is overwritten. The first member creates the
// group.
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
  // The group is about to be destroyed, so its leaf and its entries in the lists go first.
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

// Measures the group afresh: syncs the members, joins their bounds in the root's frame and finds
// the contacts inside. The root's scale is already contained in these bounds, so they stay valid
// while the root moves or turns, but not when its scale changes.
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
    // World bounds become offsets along the root's axes: for an unrotated root at x = 10, a member
    // from 11 to 12 gets 1 to 2.
    turnBounds(m->boundsMin - origin, m->boundsMax - origin, inv, Vec3::zero(), info.localMin, info.localMax);
    g.localMin = g.hasBounds ? minv(g.localMin, info.localMin) : info.localMin;
    g.localMax = g.hasBounds ? maxv(g.localMax, info.localMax) : info.localMax;
    g.hasBounds = true;
    // An index into gathered, here that of the entry just added: 2 for the third member.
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
    if (tm.collider->ignoresOwnHierarchy()) continue;
    ColliderProxy* t = tm.proxy;
    for (const GroupProxy::Member& q : g.gathered)
      if (mayTouch(tm, q) &&
          boundsOverlap(t->boundsMin, t->boundsMax, q.proxy->boundsMin, q.proxy->boundsMax) &&
          exactOverlap(*t, *q.proxy))
        g.insidePairs.push_back({t, q.proxy, q.id});
  }
  placeGroup(g);
}

// Carries the bounds from gatherGroup to the root's present pose without visiting the members.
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

// Regathers when the group is stale, a member moved or the root's scale changed, only places again
// when just the root moved, and otherwise leaves the group alone.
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
    // No member moved, so the new version is accepted and the test below does not gather for it.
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
  // Reached only after a change found here, so a group that stays put remains static.
  makeMobile(g);
}

void PhysicsSystem::makeMobile(GroupProxy& g) {
  if (g.mobile) return;
  g.mobile = true;
  mobileGroups_.push_back(&g);
  ++staticVersion_;
}

void PhysicsSystem::updateGroups(bool all) {
  // Gathering clears stale before updateGroup sees the group, so a changed setting alone does not
  // make a static group mobile.
  while (!staleGroups_.empty()) {
    GroupProxy* g = staleGroups_.back();
    staleGroups_.pop_back();
    g->queued = false;
    if (g->stale) gatherGroup(*g);
  }
  // makeMobile may append to mobileGroups_, but not while that list is walked: its groups are
  // already mobile.
  for (GroupProxy* g : all ? groupList_ : mobileGroups_) updateGroup(*g);
  movesSeen_ = Transform::moveCount();
}

// The first query of a frame or physics step looks at every group. Later ones look at mobile and
// stale groups, and only if a transform moved or a group is stale; a static group that moves in
// between is found by the next full pass.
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
  // Comes after both loops, so a body they mark dirty is rebuilt in the same pass.
  for (auto& b : bodies_)
    if (b->dirty) rebuildCompound(*b);
  updateGroups(true);
  syncing_ = false;
  if (world_) {
    syncedFrame_ = world_->clock().frameCount;
    syncedStep_ = world_->clock().physicsStepCount;
  }
}

}  // namespace plat
