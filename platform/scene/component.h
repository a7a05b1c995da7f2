#pragma once
// Components: the behaviour attached to scene objects. The world calls their hooks:
// awake (when the component first becomes part of an active scene), onEnable/onDisable, start
// (once, in the next start pass), update (every frame), fixedUpdate (every physics step), trigger
// contacts, application focus and onDestroy. Hooks run only for enabled components on active
// objects.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/ref.h"
#include "platform/scene/fields.h"
#include "platform/time/routine.h"

namespace plat {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Tracked {
 public:
  Component() = default;
  // A copy belongs to no object yet; it keeps the field values and the enabled switch.
  Component(const Component& o) : Tracked(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& object() const { return *object_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  const std::string& name() const;  // the object's name

  template <class T>
  T* getComponent() const;

  // Runs the routine's body now up to its first wait (already done by calling it) and hands it
  // to the world. It ends when this component's object is destroyed or deactivated.
  RoutineHandle startRoutine(Routine routine);
  void stopAllRoutines();

  virtual void visitFields(FieldVisitor&) {}
  // Why the fields as read from content cannot be used (a negative size), or empty when they can.
  // Content loading fails with this reason, naming the file and the node.
  virtual std::string checkFields() const { return {}; }
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual int executionOrder() const { return 0; }
  // The name content files use for this type.
  virtual std::string_view typeName() const = 0;
  // Methods that content can bind by name (button clicks and the like); true when handled.
  virtual bool invoke(std::string_view /*method*/, std::string_view /*argument*/) { return false; }

  // Hooks, called by the world.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  // Which of update and fixedUpdate do anything (kUpdate | kFixedUpdate): the world calls only
  // those.
  static constexpr unsigned kUpdate = 1, kFixedUpdate = 2;
  virtual unsigned frameHooks() const { return kUpdate | kFixedUpdate; }
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  // Which trigger hooks do anything (kTriggerEnter | kTriggerStay | kTriggerExit): physics skips
  // the calls, and whole contacts nobody hears, for the others.
  static constexpr unsigned kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4;
  virtual unsigned triggerHooks() const { return kTriggerEnter | kTriggerStay | kTriggerExit; }
  virtual void onApplicationFocus(bool) {}
  virtual void onDestroy() {}

  // A number that changes whenever any component becomes or stops being active and enabled, so
  // that who listens to what can be remembered until it changes.
  static std::uint64_t activityVersion() { return activityVersion_; }

 private:
  friend class GameObject;
  friend class World;
  void markDestroyed() {
    Tracked::markDestroyed();
    ++activityVersion_;
  }
  void setEnabledInWorld(bool on) {
    enabledInWorld_ = on;
    ++activityVersion_;
  }
  inline static std::uint64_t activityVersion_ = 0;

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledInWorld_ = false;  // onEnable was called and onDisable not since
  std::uint64_t sequence_ = 0;   // creation order in the world
};

// Base for concrete components: copying, the type name and the execution order.
//   class Door : public ComponentT<Door> { ... static constexpr std::string_view kTypeName = "Door"; };
// A class may declare `static constexpr int kExecutionOrder = -10;` (lower starts and updates first).
template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  std::string_view typeName() const override { return Derived::kTypeName; }
  unsigned triggerHooks() const override {
    // A hook the type (or a base below Component) does not declare is Component's empty one.
    using Hook = void (Component::*)(Collider&);
    return (std::is_same_v<decltype(&Derived::onTriggerEnter), Hook> ? 0u : Component::kTriggerEnter) |
           (std::is_same_v<decltype(&Derived::onTriggerStay), Hook> ? 0u : Component::kTriggerStay) |
           (std::is_same_v<decltype(&Derived::onTriggerExit), Hook> ? 0u : Component::kTriggerExit);
  }
  unsigned frameHooks() const override {
    using Hook = void (Component::*)();
    return (std::is_same_v<decltype(&Derived::update), Hook> ? 0u : Component::kUpdate) |
           (std::is_same_v<decltype(&Derived::fixedUpdate), Hook> ? 0u : Component::kFixedUpdate);
  }
  int executionOrder() const override {
    if constexpr (requires { Derived::kExecutionOrder; })
      return Derived::kExecutionOrder;
    else
      return 0;
  }
};

}  // namespace plat
