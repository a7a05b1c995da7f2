// The trigger pass: after a step, the (trigger, other) pairs that overlap are found and compared
// with the previous step's into a list of enter, stay and exit events. No game code runs here: the
// hooks are called from the list once the pass is over (trigger_events.cpp).
#include "platform/physics/physics_system.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/proxies.h"
#include "platform/physics/query_tree.h"

namespace plat {

using namespace physics_detail;

namespace {
struct OverlapResult : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) hit = true;
    return 0;
  }
};
}  // namespace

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

  // One event per pair, in pair order: enter (new), stay (kept), exit (gone). Both lists' proxies
  // are alive: a collider that left physics took its pairs with it.
  events_.clear();
  // Until the first event someone hears, no hook runs that could switch a listener on: the events
  // nobody hears before it are left out, as sending them would skip them anyway.
  bool heardOne = false;
  auto add = [&](TriggerEventKind kind, const Pair& pr) {
    // A contact found this step may carry who hears it (kept while nothing's activity changes).
    bool known = kind != TriggerEventKind::Exit && pr.listenersVersion == Component::activityVersion();
    if (!heardOne) {
      unsigned heard = known ? pr.listeners : listenersOf(*pr.triggerProxy) | listenersOf(*pr.otherProxy);
      if (!(heard & triggerHookBit(kind))) return;
      heardOne = true;
    }
    events_.push_back({kind, Ref<Collider>(pr.triggerProxy->collider), Ref<Collider>(pr.otherProxy->collider),
                       known ? pr.listeners : 0u, known ? pr.listenersVersion : ~std::uint64_t(0)});
  };
  std::size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    if (j == now.size() || (i < before.size() && before[i] < now[j])) {
      add(TriggerEventKind::Exit, before[i++]);
    } else if (i == before.size() || now[j] < before[i]) {
      add(TriggerEventKind::Enter, now[j++]);
    } else {
      add(TriggerEventKind::Stay, now[j]);
      ++i;
      ++j;
    }
  }
  pairs_.swap(now);
  pairScratch_.swap(before);
}

}  // namespace plat
