// The trigger pass: after a step, the (trigger, other) pairs that overlap are found, compared with
// the previous step's and turned into a buffered list of enter, stay and exit events; the hooks
// are called from that list once the pass is over, so no game code runs inside it.
#include "platform/physics/physics_system.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <exception>

#include "platform/core/log.h"
#include "platform/physics/proxies.h"
#include "platform/physics/query_tree.h"

namespace plat {

using namespace physics_detail;

namespace {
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

}  // namespace plat
