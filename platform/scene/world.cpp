/*
 * Runs a world's frames and the whole life of its objects and components. A component enters
 * through awakeAndEnable, which files it in the sorted live lists and queues its start(); the
 * frame passes then call only components that are alive, started and enabled. Destruction has two
 * phases: hooks run and things are marked dead at once, then ownership moves to graveyards that
 * endOfFrame empties, so raw pointers held by a running pass stay valid. Scene loads and unloads
 * wait in a queue served near the end of step(). Copies are built among the templates and get
 * their hooks only after instantiate has placed them.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"

namespace plat {
namespace {
World* currentWorld = nullptr;

// Lower execution order runs first and ties go to the older component: order 0 with sequence 9
// precedes order 5 with sequence 2, but follows order 0 with sequence 3. Sequence numbers are
// unique within a world, which gives the sort and the binary search a strict order.
bool runsBefore(const Component* a, const Component* b, int orderA, int orderB, std::uint64_t seqA,
                std::uint64_t seqB) {
  (void)a;
  (void)b;
  return orderA != orderB ? orderA < orderB : seqA < seqB;
}

// Visits the parent before its children. The child count is read again on each turn, so fn may
// append children.
template <class Fn>
void forEachInSubtree(GameObject& o, Fn&& fn) {
  fn(o);
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) forEachInSubtree(t.child(i).object(), fn);
}
}  // namespace

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

World::World(WorldConfig config) : config_(config) {
  clock_.fixedDelta = config.fixedDelta;
  clock_.maxDelta = config.maxDelta;
  makeCurrent();
}

World::~World() {
  // Routines stop first, while the components that own them still exist.
  routines_.stopAll();
  // Free objects before systems so that systems never see dangling registrations.
  scenes_.clear();
  templates_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  sceneGraveyard_.clear();
  // These are raw pointers into systems_, so they go before the systems do.
  foundSystems_.clear();
  systems_.clear();
  // Another world may have become current since; its pointers must then be left alone.
  if (currentWorld == this) {
    currentWorld = nullptr;
    Clock::makeCurrent(nullptr);
  }
}

World& World::current() {
  if (!currentWorld) throw std::logic_error("no world is current");
  return *currentWorld;
}
World* World::currentOrNull() { return currentWorld; }

void World::makeCurrent() {
  currentWorld = this;
  Clock::makeCurrent(&clock_);
}

// ---------------------------------------------------------------- the frame

void World::step(float realDt) {
  // With several worlds, hooks that use the free functions must reach the one now stepping.
  makeCurrent();
  if (realDt < 0) realDt = 0;
  // 1. Clocks.
  clock_.realtime += realDt;
  // Only game time is capped. With maxDelta at 1/3, a 2 s stall adds 2 s to realtime but gives an
  // unscaledDelta of 0.333, and at scale 0.5 a delta of 0.167.
  clock_.unscaledDelta = std::min(realDt, clock_.maxDelta);
  clock_.delta = clock_.unscaledDelta * clock_.scale;
  clock_.time += clock_.delta;
  clock_.frameCount += 1;
  // 2. Start pass.
  runStartPass();
  // 3. Physics steps.
  runPhysicsSteps();
  // 4. and 5. Input and user-interface events.
  forEachSystem([&](WorldSystem& s) { s.beginFrameInput(); });
  forEachSystem([&](WorldSystem& s) { s.dispatchUiEvents(); });
  // 6. update().
  forEachStartedComponent(liveUpdate_, [this](Component& c) { callHook(c, &Component::update, "update"); });
  // 7. Routines.
  routines_.resumeFramePass();
  // 8. Navigation and animation.
  forEachSystem([&](WorldSystem& s) { s.afterRoutines(clock_.delta); });
  // 9. Scene operations.
  processSceneOperations();
  // 10. End of frame.
  endOfFrame();
}

// A hook that throws a std::exception loses only the rest of its own work: the error is logged and
// the calling pass goes on with the next component.
void World::callHook(Component& c, void (Component::*hook)(), const char* hookName) {
  try {
    (c.*hook)();
  } catch (const std::exception& e) {
    Log::error(std::string(hookName) + " of " + std::string(c.typeName()) + " on \"" + c.object().name() +
               "\" failed: " + e.what());
  }
}

template <class Fn>
void World::forEachStartedComponent(const std::vector<Component*>& list, Fn&& fn) {
  // Iterate a copy: hooks may create and destroy components. Destroyed ones stay allocated until
  // the end of the frame, so the pointers stay valid; they are skipped once dead.
  std::vector<Component*> pass;
  // Taking the scratch buffer reuses its capacity from pass to pass. A nested pass finds
  // passScratch_ empty and fills a vector of its own, so it can't overwrite this one.
  pass.swap(passScratch_);
  pass.assign(list.begin(), list.end());
  // The test is made just before each call, because an earlier hook in the same pass may have
  // destroyed or disabled this component. Components added during the pass are not in the copy and
  // wait for the next one.
  for (Component* c : pass)
    if (c->alive() && c->started_ && c->enabledInWorld_) fn(*c);
  pass.clear();
  passScratch_.swap(pass);
}

void World::runStartPass() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> batch;
  // Emptying the queue by swap means that components enabled by a start() below go into a fresh
  // queue and start in the next frame.
  batch.swap(pendingStart_);
  std::vector<Component*> ready;
  for (auto& r : batch)
    if (Component* c = r.get()) {
      // Cleared even for a component that is disabled now: it leaves the queue here, and
      // enableComponent can queue it again later.
      c->startQueued_ = false;
      if (!c->started_ && c->enabledInWorld_) ready.push_back(c);
    }
  // The queue is in the order of enabling, so it has to be sorted into execution order.
  std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
    return runsBefore(a, b, a->executionOrder(), b->executionOrder(), a->sequence_, b->sequence_);
  });
  for (Component* c : ready) {
    // Checked again because a start() earlier in this batch may have destroyed or disabled the
    // component.
    if (!c->alive() || c->started_ || !c->enabledInWorld_) continue;
    // Set before the hook, so a start() that throws is not tried again, and one that toggles its
    // own component does not queue it a second time.
    c->started_ = true;
    callHook(*c, &Component::start, "start");
  }
}

void World::runPhysicsSteps() {
  // The accumulator lives in the clock's physics time: step while it lags the game clock.
  int steps = 0;
  // With fixedDelta 0.02 and a first frame of 0.05, two steps run and the remaining 0.01 carries
  // over to the next frame. The 1e-9 keeps rounding from delaying a step that is just due. A frame
  // of 0.333 stops at the default cap of 8 steps, 0.16 in all.
  while (clock_.physicsTime + clock_.fixedDelta <= clock_.time + 1e-9 &&
         steps < config_.maxPhysicsStepsPerFrame) {
    ++steps;
    // Advanced before the hooks, so fixedUpdate() sees the time at the end of its step.
    clock_.physicsTime += clock_.fixedDelta;
    clock_.physicsStepCount += 1;
    clock_.inPhysicsStep = true;
    forEachStartedComponent(liveFixedUpdate_,
                            [this](Component& c) { callHook(c, &Component::fixedUpdate, "fixedUpdate"); });
    forEachSystem([&](WorldSystem& s) { s.physicsStep(clock_.fixedDelta); });
    routines_.resumePhysicsPass();
    clock_.inPhysicsStep = false;
  }
  // After a long stall the physics clock jumps ahead instead of running a burst of steps.
  if (steps == config_.maxPhysicsStepsPerFrame && clock_.physicsTime + clock_.fixedDelta <= clock_.time)
    clock_.physicsTime = clock_.time;
}

// ---------------------------------------------------------------- lifecycle of components

void World::componentAttached(Component& c) {
  // Numbered on attachment, not on awake(), so a component on an inactive object keeps its place
  // among equals when it wakes later.
  c.sequence_ = nextSequence_++;
  // Otherwise the component waits until activationChanged reaches its object.
  if (c.object().isLive() && c.object().activeInHierarchy()) awakeAndEnable(c);
}

// awake() runs once in a component's life, at its first activation; later activations only enable
// it again.
void World::awakeAndEnable(Component& c) {
  if (!c.awoken_) {
    // Set before the hook, so an awake() that switches its object off and on doesn't run a second
    // time.
    c.awoken_ = true;
    // Keep live_ sorted by (execution order, creation order).
    int order = c.executionOrder();
    auto insertInOrder = [&](std::vector<Component*>& list) {
      // upper_bound passes the searched value as the first argument, so a is the new component and
      // its order needs reading only once. With (0, 1), (0, 4), (10, 2) in the list as order and
      // sequence, a new (0, 6) goes before the last.
      auto at = std::upper_bound(list.begin(), list.end(), &c, [order](Component* a, Component* b) {
        return runsBefore(a, b, order, b->executionOrder(), a->sequence_, b->sequence_);
      });
      list.insert(at, &c);
    };
    insertInOrder(live_);
    // Read only here, so the answer must not change later in the component's life. Components
    // without either hook cost nothing in the frame passes but remain in live_.
    unsigned hooks = c.frameHooks();
    if (hooks & Component::kUpdate) insertInOrder(liveUpdate_);
    if (hooks & Component::kFixedUpdate) insertInOrder(liveFixedUpdate_);
    callHook(c, &Component::awake, "awake");
    // awake() may have destroyed the component or deactivated its object; onEnable() must not
    // follow then.
    if (!c.alive() || !c.object().activeInHierarchy()) return;
  }
  if (c.enabled_) enableComponent(c);
}

void World::enableComponent(Component& c) {
  // This guard and its counterpart in disableComponent make onEnable() and onDisable() strictly
  // alternate.
  if (c.enabledInWorld_ || !c.alive()) return;
  c.setEnabledInWorld(true);
  callHook(c, &Component::onEnable, "onEnable");
  // Queued even if onEnable() has just disabled the component; runStartPass drops it in that case.
  queueStart(c);
}

void World::disableComponent(Component& c, bool stopRoutines) {
  // Done before the early return, so deactivating an object also stops the routines of components
  // that were already disabled. Disabling just the component passes false and lets its routines
  // run on.
  if (stopRoutines) routines_.stopOwnedBy(&c);
  if (!c.enabledInWorld_) return;
  c.setEnabledInWorld(false);
  callHook(c, &Component::onDisable, "onDisable");
}

void World::queueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(Ref<Component>(&c));
}

void World::componentEnabledChanged(Component& c) {
  // On an object that is not live or not active, only the enabled_ flag changes; awakeAndEnable
  // reads it at activation.
  if (!c.object().isLive() || !c.object().activeInHierarchy()) return;
  if (c.enabled_)
    enableComponent(c);
  else
    disableComponent(c, false);
}

void World::activationChanged(GameObject& root, bool active) {
  // Walk the part of the subtree whose state follows root: children that are inactive themselves
  // stay inactive.
  auto walk = [&](auto&& self, GameObject& o) -> void {
    if (!o.alive()) return;
    // Systems hear of the change before the hooks of the object's components run.
    forEachSystem([&](WorldSystem& s) { s.objectActivated(o, active); });
    // Index loops: hooks may add components or children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (!c.alive()) continue;
      if (active)
        awakeAndEnable(c);
      else
        disableComponent(c, true);
      if (o.activeInHierarchy() != active) return;  // a hook changed it back
    }
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) {
      GameObject& child = *o.transform_.children_[i];
      if (child.activeSelf_) self(self, child);
    }
  };
  // A lambda can't call itself by name, so it is handed itself as an argument.
  walk(walk, root);
}

std::size_t World::nextSystemSlot() {
  // One counter serves all worlds, and systemSlot keeps its number in a static per type, so a
  // system type has the same index in the foundSystems_ of each world.
  static std::size_t next = 0;
  return next++;
}

void World::objectReparented(GameObject& o) {
  forEachSystem([&](WorldSystem& s) { s.objectReparented(o); });
}

void World::objectBecameLive(GameObject& o) {
  if (o.activeInHierarchy()) activationChanged(o, true);
}

void World::setApplicationFocus(bool focused) {
  // Unlike the frame passes, this also reaches components whose start() is still to come. It has
  // its own try block because callHook takes only hooks without arguments.
  std::vector<Component*> pass(live_.begin(), live_.end());
  for (Component* c : pass)
    if (c->alive() && c->enabledInWorld_) {
      try {
        c->onApplicationFocus(focused);
      } catch (const std::exception& e) {
        Log::error(std::string("onApplicationFocus failed: ") + e.what());
      }
    }
}

// ---------------------------------------------------------------- objects

std::vector<std::unique_ptr<GameObject>>* World::siblingsOf(GameObject& o) {
  // The parent must be tested first, because a child carries its root's scene_ too. An object with
  // neither is the root of a template.
  if (o.parent_) return &o.parent_->transform_.children_;
  if (o.scene_) return &o.scene_->roots_;
  return &templates_;
}

std::unique_ptr<GameObject> World::detachFromContainer(GameObject& o) {
  auto* list = siblingsOf(o);
  // From the back: copies are parked at the end while they are built.
  for (auto it = list->rbegin(); it != list->rend(); ++it)
    if (it->get() == &o) {
      auto holder = std::move(*it);
      // A reverse iterator's base() is one element further on. For the last of three, base() is
      // position 3, so the next iterator's base() gives position 2, the slot just emptied.
      list->erase(std::next(it).base());
      return holder;
    }
  throw std::logic_error("object \"" + o.name() + "\" is not in its container");
}

// Only places the object and runs no hooks; a caller adding an object that already has components
// must call objectBecameLive afterwards.
void World::addRoot(std::unique_ptr<GameObject> object, Scene* scene) {
  GameObject& o = *object;
  o.parent_ = nullptr;
  o.transform_.markMoved();
  if (scene)
    scene->roots_.push_back(std::move(object));
  else
    templates_.push_back(std::move(object));
  setSceneOfSubtree(o, scene);
}

void World::setSceneOfSubtree(GameObject& object, Scene* scene) {
  // Each object stores its scene, so moving a root means rewriting the whole subtree.
  forEachInSubtree(object, [scene](GameObject& o) { o.scene_ = scene; });
}

Scene* World::activeScene() const {
  // Without an explicit choice the first activated scene wins. A scene still being built is not
  // activated, so its source should place roots with createObjectIn.
  if (activeScene_) return activeScene_;
  for (auto& s : scenes_)
    if (s->activated_) return s.get();
  return nullptr;
}

GameObject& World::createObject(std::string name, Transform* parent) {
  if (parent) {
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *o;
    ref.world_ = this;
    ref.parent_ = &parent->object();
    // Under a template parent this is nullptr, which makes the new object part of the template.
    ref.scene_ = parent->object().scene_;
    parent->children_.push_back(std::move(o));
    return ref;
  }
  Scene* scene = activeScene();
  if (!scene) scene = &createScene("Untitled");
  return createObjectIn(*scene, std::move(name));
}

GameObject& World::createObjectIn(Scene& scene, std::string name) {
  auto o = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *o;
  ref.world_ = this;
  addRoot(std::move(o), &scene);
  return ref;
}

GameObject& World::createTemplate(std::string name) {
  auto o = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *o;
  ref.world_ = this;
  addRoot(std::move(o), nullptr);
  return ref;
}

GameObject* World::findTemplate(std::string_view name) const {
  for (auto& t : templates_)
    if (t->alive() && t->name() == name) return t.get();
  return nullptr;
}

std::vector<GameObject*> World::templates() const {
  std::vector<GameObject*> out;
  for (auto& t : templates_)
    if (t->alive()) out.push_back(t.get());
  return out;
}

namespace {
// Rewrites references that point into the copied tree so that they point into the copy.
class RemapVisitor final : public FieldVisitor {
 public:
  // Both lists are kept by reference and must outlive the visitor.
  RemapVisitor(const std::vector<std::pair<const GameObject*, GameObject*>>& objects,
               const std::vector<std::pair<const Component*, Component*>>& components)
      : objects_(objects), components_(components) {}

  // Lists and records are entered recursively, so references nested inside them are found too. A
  // target that isn't in the lists lies outside the copied tree and is kept.
  void visit(std::string_view, FieldRef field) override {
    if (auto* o = std::get_if<ObjectRefField>(&field)) {
      if (GameObject* target = o->ref->get())
        for (auto& [from, to] : objects_)
          if (from == target) {
            *o->ref = Ref<GameObject>(to);
            break;
          }
    } else if (auto* c = std::get_if<ComponentRefField>(&field)) {
      if (Component* target = c->get())
        for (auto& [from, to] : components_)
          if (from == target) {
            c->set(to);
            break;
          }
    } else if (auto* l = std::get_if<ListField>(&field)) {
      for (std::size_t i = 0, n = l->size(); i < n; ++i) l->element(i, *this);
    } else if (auto* r = std::get_if<RecordField>(&field)) {
      r->visit(*this);
    }
  }

 private:
  const std::vector<std::pair<const GameObject*, GameObject*>>& objects_;
  const std::vector<std::pair<const Component*, Component*>>& components_;
};
}  // namespace

GameObject& World::copyTree(const GameObject& original,
                            std::vector<std::pair<const GameObject*, GameObject*>>& objects,
                            std::vector<std::pair<const Component*, Component*>>& components) {
  auto copy = std::make_unique<GameObject>(original.name_);
  GameObject& c = *copy;
  c.world_ = this;
  c.tag_ = original.tag_;
  c.layer_ = original.layer_;
  c.activeSelf_ = original.activeSelf_;
  c.transform_.localPosition_ = original.transform_.localPosition_;
  c.transform_.localRotation_ = original.transform_.localRotation_;
  c.transform_.localScale_ = original.transform_.localScale_;
  objects.emplace_back(&original, &c);
  for (auto& comp : original.components_) {
    if (!comp->alive()) continue;
    auto cloned = comp->clone();
    // Set directly instead of through componentAttached, which could run awake() while references
    // still point at the original.
    cloned->object_ = &c;
    // Copies get new numbers in tree order, so among equal execution orders they run after the
    // components that existed before.
    cloned->sequence_ = nextSequence_++;
    components.emplace_back(comp.get(), cloned.get());
    c.components_.push_back(std::move(cloned));
  }
  for (auto& child : original.transform_.children_) {
    if (!child->alive()) continue;
    GameObject& cc = copyTree(*child, objects, components);
    // copyTree parked the child among the templates; move it under its parent.
    auto holder = detachFromContainer(cc);
    cc.parent_ = &c;
    cc.transform_.markMoved();
    c.transform_.children_.push_back(std::move(holder));
  }
  // Park the new root among the templates until the caller places it.
  templates_.push_back(std::move(copy));
  return c;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
  std::vector<std::pair<const GameObject*, GameObject*>> objects;
  std::vector<std::pair<const Component*, Component*>> components;
  GameObject& copy = copyTree(original, objects, components);
  copy.name_ = original.name_ + "(Clone)";
  RemapVisitor remap(objects, components);
  // Runs once the whole tree is copied, since a reference may point to an object that copyTree
  // reached later.
  for (auto& [from, to] : components) to->visitFields(remap);

  auto holder = detachFromContainer(copy);
  if (parent) {
    copy.parent_ = &parent->object();
    copy.transform_.markMoved();
    parent->children_.push_back(std::move(holder));
    setSceneOfSubtree(copy, parent->object().scene_);
  } else {
    Scene* scene = activeScene();
    if (!scene) scene = &createScene("Untitled");
    addRoot(std::move(holder), scene);
  }
  // Hooks come last, so awake() sees the final parent, scene and references. In a scene that is
  // still being built they wait for buildScene.
  if (copy.isLive()) objectBecameLive(copy);
  return copy;
}

GameObject& World::instantiateIn(Scene& scene, const GameObject& original) {
  // Saves the raw member, not activeScene(), so that "no explicit choice" is restored as nullptr.
  Scene* active = activeScene_;
  activeScene_ = &scene;
  GameObject& copy = instantiate(original);
  activeScene_ = active;
  return copy;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  // The copy's awake() and onEnable() run inside this call, before the new pose is set; start()
  // runs later and sees it.
  GameObject& copy = instantiate(original, parent);
  copy.transform().setPosition(position);
  copy.transform().setRotation(rotation);
  return copy;
}

// Runs hooks and marks things dead but moves no ownership: the caller hands the root to a
// graveyard, and the children go with it.
void World::destroySubtree(GameObject& o) {
  // Children first, so that a parent's onDestroy sees its children already gone.
  for (auto& child : o.transform_.children_)
    if (child->alive()) destroySubtree(*child);
  for (auto& c : o.components_) {
    if (!c->alive()) continue;
    routines_.stopOwnedBy(c.get());
    if (c->enabledInWorld_) {
      c->setEnabledInWorld(false);
      callHook(*c, &Component::onDisable, "onDisable");
    }
    // A component that never awoke gets no onDestroy().
    if (c->awoken_) callHook(*c, &Component::onDestroy, "onDestroy");
    forEachSystem([&](WorldSystem& s) { s.componentDestroyed(*c); });
    c->markDestroyed();
    // The live lists keep the dead pointers until endOfFrame; passes skip them by alive().
    liveDirty_ = true;
  }
  forEachSystem([&](WorldSystem& s) { s.objectDestroyed(o); });
  o.markDestroyed();
}

void World::destroy(GameObject& object, float delay) {
  if (!object.alive()) return;
  if (delay > 0) {
    // Measured in game time: at scale 0.5 a delay of 2 takes about 4 real seconds, and at scale 0
    // it doesn't run down. The Ref lets endOfFrame drop the entry if the object dies sooner.
    delayedDestroys_.push_back({Ref<GameObject>(&object), clock_.time + delay});
    return;
  }
  destroySubtree(object);
  // Detached after the hooks, so they still find the object in its place in the hierarchy.
  graveyard_.push_back(detachFromContainer(object));
}

void World::destroy(Component& component) {
  if (!component.alive()) return;
  GameObject& o = component.object();
  routines_.stopOwnedBy(&component);
  if (component.enabledInWorld_) {
    component.setEnabledInWorld(false);
    callHook(component, &Component::onDisable, "onDisable");
  }
  if (component.awoken_) callHook(component, &Component::onDestroy, "onDestroy");
  forEachSystem([&](WorldSystem& s) { s.componentDestroyed(component); });
  component.markDestroyed();
  liveDirty_ = true;
  for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
    if (it->get() == &component) {
      // Moving the owner doesn't move the component, so pointers to it hold until the end of the
      // frame.
      componentGraveyard_.push_back(std::move(*it));
      o.components_.erase(it);
      break;
    }
}

void World::endOfFrame() {
  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> due;
    // Due entries are only collected here. Destroying them runs hooks, which may add delayed
    // destroys and would change this list in the middle of the erase. Each Ref is resolved again
    // afterwards, as one destroy may take a later entry with it.
    std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
      if (!d.object) return true;
      if (clock_.time >= d.at) {
        due.push_back(d);
        return true;
      }
      return false;
    });
    for (auto& d : due)
      if (GameObject* o = d.object.get()) destroy(*o);
  }
  // Must come before the graveyards are cleared, because alive() reads the components about to be
  // freed.
  if (liveDirty_) {
    for (auto* list : {&live_, &liveUpdate_, &liveFixedUpdate_})
      std::erase_if(*list, [](Component* c) { return !c->alive(); });
    liveDirty_ = false;
  }
  graveyard_.clear();
  componentGraveyard_.clear();
  sceneGraveyard_.clear();
}

// ---------------------------------------------------------------- lookups

void World::forEachActiveObject(const std::function<bool(GameObject&)>& fn) const {
  // Returning true means carry on, so an inactive object skips its subtree but not its siblings;
  // false from fn ends the walk over all scenes.
  auto walk = [&](auto&& self, GameObject& o) -> bool {
    if (!o.alive() || !o.activeSelf_) return true;
    if (!fn(o)) return false;
    for (auto& c : o.transform_.children_)
      if (!self(self, *c)) return false;
    return true;
  };
  for (auto& s : scenes_) {
    if (!s->activated_) continue;
    for (auto& r : s->roots_)
      if (!walk(walk, *r)) return;
  }
}

GameObject* World::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachActiveObject([&](GameObject& o) {
    if (o.tag_ == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachActiveObject([&](GameObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
    return true;
  });
  return out;
}

GameObject* World::findByName(std::string_view name) const {
  GameObject* found = nullptr;
  forEachActiveObject([&](GameObject& o) {
    if (o.name_ == name) found = &o;
    return found == nullptr;
  });
  return found;
}

GameObject* World::findByPath(std::string_view path) const {
  // "Canvas/StartScreen/PlayButton" splits into the root "Canvas" and the rest
  // "StartScreen/PlayButton". If one root of that name lacks the rest, later roots with the same
  // name are tried.
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& s : scenes_) {
    if (!s->activated_) continue;
    for (auto& r : s->roots_) {
      if (!r->alive() || r->name_ != rootName) continue;
      if (Transform* t = r->transform_.find(rest)) return &t->object();
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneSource build) {
  // Registering a name again replaces its source.
  sceneSources_[std::move(name)] = std::move(build);
}

bool World::hasSceneSource(std::string_view name) const {
  return sceneSources_.find(name) != sceneSources_.end();
}

Scene& World::createScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  Scene& s = *scenes_.back();
  // Active while still empty, so components awake as they are attached instead of in one pass as
  // in buildScene.
  s.activated_ = true;
  return s;
}

Scene* World::findScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

std::shared_ptr<AsyncOp> World::loadSceneAdditive(std::string_view name) {
  if (!hasSceneSource(name)) {
    Log::error("scene \"" + std::string(name) + "\" does not exist");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOp>(AsyncOp::Kind::LoadAdditive, std::string(name));
  sceneOps_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOp> World::unloadScene(std::string_view name) {
  // A scene whose load is still queued is not found yet, so this returns nullptr for it.
  if (!findScene(name)) return nullptr;
  auto op = std::make_shared<AsyncOp>(AsyncOp::Kind::Unload, std::string(name));
  sceneOps_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOp> World::loadSceneSingle(std::string_view name) {
  if (!hasSceneSource(name)) {
    Log::error("scene \"" + std::string(name) + "\" does not exist");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOp>(AsyncOp::Kind::LoadSingle, std::string(name));
  sceneOps_.push_back(op);
  return op;
}

void World::processSceneOperations() {
  // One operation at a time, in request order; each takes sceneOperationFrames frames.
  while (!sceneOps_.empty()) {
    auto op = sceneOps_.front();
    int frames = std::max(0, config_.sceneOperationFrames);
    if (frames > 0) {
      op->framesDone_ += 1;
      op->progress_ = std::min(1.f, float(op->framesDone_) / float(frames));
      // With 3 frames, progress reads 0.333, then 0.667, and the third frame completes the
      // operation. With 0 frames the loop finishes everything queued, including requests made by
      // hooks on the way.
      if (op->framesDone_ < frames) return;
    }
    // Removed before completion, so requests made by hooks line up behind it; the local shared_ptr
    // keeps the operation alive.
    sceneOps_.pop_front();
    completeOperation(*op);
    op->progress_ = 1;
    // Set last: hooks that run during the load or unload still see isDone() as false.
    op->done_ = true;
    // The next operation begins in the next frame, so each one takes its full number of frames.
    if (frames > 0) return;
  }
}

Scene* World::buildScene(std::string_view name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::string(name)));
  Scene& s = *scenes_.back();
  auto it = sceneSources_.find(name);
  if (it != sceneSources_.end()) {
    try {
      it->second(*this, s);
    } catch (const std::exception& e) {
      Log::error("scene \"" + std::string(name) + "\" failed to load: " + e.what());
      unloadSceneNow(s);
      return nullptr;
    }
  }
  // Activate: awake and onEnable for every active object, in scene order.
  s.activated_ = true;
  // Indexed because an awake() may add roots to this scene.
  for (std::size_t i = 0; i < s.roots_.size(); ++i) objectBecameLive(*s.roots_[i]);
  return &s;
}

void World::unloadSceneNow(Scene& scene) {
  for (auto& r : scene.roots_)
    if (r->alive()) destroySubtree(*r);
  scene.activated_ = false;
  // Lets activeScene() fall back to the first activated scene instead of one about to be freed.
  if (activeScene_ == &scene) activeScene_ = nullptr;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == &scene) {
      // The scene still owns its dead roots, so both stay allocated until endOfFrame.
      sceneGraveyard_.push_back(std::move(*it));
      scenes_.erase(it);
      break;
    }
}

void World::completeOperation(AsyncOp& op) {
  switch (op.kind_) {
    case AsyncOp::Kind::LoadAdditive:
      op.failed_ = buildScene(op.sceneName_) == nullptr;
      break;
    case AsyncOp::Kind::Unload:
      // The scene may have gone since the request; the operation then still ends as done, not
      // failed.
      if (Scene* s = findScene(op.sceneName_)) unloadSceneNow(*s);
      break;
    // The old scenes go first, newest to oldest, so they are already unloaded if the new scene's
    // source then fails.
    case AsyncOp::Kind::LoadSingle:
      while (!scenes_.empty()) unloadSceneNow(*scenes_.back());
      op.failed_ = buildScene(op.sceneName_) == nullptr;
      break;
  }
}

}  // namespace plat
