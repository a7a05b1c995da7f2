// Sending the trigger pass's events to the components that listen, after the pass. A hook may
// destroy or disable colliders, or switch listeners on and off: every event reads its colliders
// through checked references and who hears it when its turn comes.
#include "platform/physics/physics_system.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/proxies.h"

namespace plat {

unsigned triggerHookBit(TriggerEventKind kind) {
  switch (kind) {
    case TriggerEventKind::Enter:
      return Component::kTriggerEnter;
    case TriggerEventKind::Stay:
      return Component::kTriggerStay;
    case TriggerEventKind::Exit:
      break;
  }
  return Component::kTriggerExit;
}

namespace {
const char* hookName(TriggerEventKind kind) {
  switch (kind) {
    case TriggerEventKind::Enter:
      return "onTriggerEnter";
    case TriggerEventKind::Stay:
      return "onTriggerStay";
    case TriggerEventKind::Exit:
      break;
  }
  return "onTriggerExit";
}

// The trigger hooks the object's active and enabled components have.
unsigned triggerHooksOn(const GameObject& o) {
  unsigned bits = 0;
  for (auto& c : o.components())
    if (c->isActiveAndEnabled()) bits |= c->triggerHooks();
  return bits;
}

void callTriggerHook(GameObject& o, TriggerEventKind kind, Collider& other, const Ref<Collider>& otherRef) {
  Ref<GameObject> self(o);
  for (std::size_t i = 0; self && i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!(c->triggerHooks() & triggerHookBit(kind)) || !c->isActiveAndEnabled()) continue;
    if (!otherRef) return;
    try {
      switch (kind) {
        case TriggerEventKind::Enter:
          c->onTriggerEnter(other);
          break;
        case TriggerEventKind::Stay:
          c->onTriggerStay(other);
          break;
        case TriggerEventKind::Exit:
          c->onTriggerExit(other);
          break;
      }
    } catch (const std::exception& e) {
      Log::error(std::string(hookName(kind)) + " of " + std::string(c->typeName()) + " on \"" + o.name() +
                 "\" failed: " + e.what());
    }
  }
}
}  // namespace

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

void PhysicsSystem::sendTriggerEvents() {
  // Hooks do not run the pass again, so the list stays as it is while it is walked.
  for (const TriggerEvent& event : events_) {
    Collider* a = event.trigger.get();
    Collider* b = event.other.get();
    // Destroyed, or taken out of physics by an earlier hook: the pair is gone without an event.
    if (!a || !b || a->system_ != this || b->system_ != this) continue;
    unsigned heard = event.listenersVersion == Component::activityVersion()
                         ? event.listeners
                         : listenersOf(*a->proxy_) | listenersOf(*b->proxy_);
    if (!(heard & triggerHookBit(event.kind))) continue;
    auto send = [this, kind = event.kind](const Ref<Collider>& self, const Ref<Collider>& other) {
      if (!self || !other) return;
      GameObject& o = self->object();
      Rigidbody* rb = bodyOf(*self);
      Ref<GameObject> bodyObject(rb && &rb->object() != &o ? &rb->object() : nullptr);
      callTriggerHook(o, kind, *other, other);
      if (GameObject* bo = bodyObject.get(); bo && other) callTriggerHook(*bo, kind, *other, other);
    };
    send(event.trigger, event.other);
    send(event.other, event.trigger);
  }
}

}  // namespace plat
