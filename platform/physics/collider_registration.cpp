// Colliders and rigid bodies joining and leaving physics, and the body settings game code changes.
#include "platform/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/proxies.h"

namespace plat {

using namespace physics_detail;

// Gives the collider a proxy and files it by id. The id outlasts disabling: if 2 of 1, 2, 3 leaves
// and returns, it goes back between 1 and 3, which is why the lists use a sorted insert.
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

// Undoes addCollider. Contacts are remembered by id, so they are dropped whether the collider was
// the trigger or the other side.
void PhysicsSystem::removeCollider(Collider& c) {
  if (c.system_ != this || !c.proxy_) return;
  ColliderProxy& p = *c.proxy_;
  std::uint64_t id = p.id;
  std::erase_if(pairs_, [id](const Pair& pr) { return pr.trigger == id || pr.other == id; });
  unplaceCollider(p);
  leaveGroup(p);
  if (p.body) {
    std::erase(p.body->colliders, &p);
    p.body->dirty = true;
  }
  c.system_ = nullptr;
  c.proxy_ = nullptr;
  // Destroys the proxy, so it comes after the last use of p.
  colliders_.erase(findById(colliders_, id));
}

// Nearest registered body, starting at the object itself. A body counts only while proxy_ and
// system_ are set, so addBody sets them and removeBody clears them before colliders look for a
// body.
BodyProxy* PhysicsSystem::findBodyFor(const GameObject& o) const {
  for (const GameObject* g = &o; g; g = g->parentObject())
    for (auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
          rb && rb->alive() && rb->proxy_ && rb->system_ == this)
        return rb->proxy_;
  return nullptr;
}

// Unlike findBodyFor, the walk goes on to the top and the last body found wins; without one the
// object is its own root. A collider on a limb body below a person's body belongs to the limb body
// but to the person's group.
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

// Flags the change for a later sync. Without a proxy there is nothing to flag, as addCollider
// syncs the new proxy itself.
void PhysicsSystem::colliderChanged(Collider& c) {
  if (!c.proxy_) return;
  c.proxy_->settingsChanged = true;
  if (c.proxy_->group) markStale(*c.proxy_->group);
}

void PhysicsSystem::objectReparented(GameObject& o) { regroup(o); }

Rigidbody* PhysicsSystem::bodyOf(const Collider& c) const {
  return c.proxy_ && c.proxy_->body ? c.proxy_->body->rb : nullptr;
}

// Gives colliders below root the body that is now nearest, taking each out of its old placement
// before p.body changes and placing it again afterwards.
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
  // Covers the colliders skipped above too: a new body above an existing one leaves their nearest
  // body alone but changes their topmost one.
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
  // Restores the velocities that removeBody saved, so they survive the body leaving and returning.
  b.body->setLinearVelocity(bt(rb.velocity_));
  b.body->setAngularVelocity(bt(rb.angularVelocity_));
}

void PhysicsSystem::removeBody(Rigidbody& rb, bool teardown) {
  if (rb.system_ != this || !rb.proxy_) return;
  BodyProxy& b = *rb.proxy_;
  removeBodyFromWorld(b);
  // Saved while the Bullet body still exists; bodyVelocity and bodyAngularVelocity read these
  // fields once the proxy is gone.
  rb.velocity_ = fromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = fromBt(b.body->getAngularVelocity());
  rb.system_ = nullptr;
  rb.proxy_ = nullptr;
  // A copy, since b.colliders is emptied before the second loop hands the colliders on.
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
  // Only a body in the world is taken out and rebuilt at once; for another, a change of kind sets
  // dirty for a later rebuild.
  if (b.inWorld) {
    removeBodyFromWorld(b);
    rebuildCompound(b);
  }
}

// While the body is registered, Bullet holds the current value; the field only serves without a
// proxy.
Vec3 PhysicsSystem::bodyVelocity(const Rigidbody& rb) const {
  return rb.proxy_ ? fromBt(rb.proxy_->body->getLinearVelocity()) : rb.velocity_;
}
void PhysicsSystem::setBodyVelocity(Rigidbody& rb, Vec3 v) {
  if (!rb.proxy_) return;
  rb.proxy_->body->setLinearVelocity(bt(v));
  // Bullet does not move a sleeping body, so it is woken for the new velocity to take effect.
  rb.proxy_->body->activate(true);
}
Vec3 PhysicsSystem::bodyAngularVelocity(const Rigidbody& rb) const {
  return rb.proxy_ ? fromBt(rb.proxy_->body->getAngularVelocity()) : rb.angularVelocity_;
}
// A request to spin a body with frozen rotation is ignored.
void PhysicsSystem::setBodyAngularVelocity(Rigidbody& rb, Vec3 w) {
  if (!rb.proxy_ || rb.freezeRotation_) return;
  rb.proxy_->body->setAngularVelocity(bt(w));
  rb.proxy_->body->activate(true);
}

}  // namespace plat
