#pragma once
// The world: loaded scenes, templates, clocks, routines and the frame loop.
//
// One step(realDt) runs, in order: clocks; the start pass; physics steps (fixedUpdate, simulation,
// triggers, routines waiting for a physics step); the input snapshot; user-interface events;
// update(); the routine pass; navigation and animation; scene operations; end of frame (delayed
// destroys are carried out, destroyed objects freed).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"

namespace plat {

// Engine modules that take part in the frame (physics, navigation, input, user interface...).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void physicsStep(float /*fixedDelta*/) {}   // after fixedUpdate, before physics routines
  virtual void beginFrameInput() {}                   // the input snapshot becomes current
  virtual void dispatchUiEvents() {}                  // before update()
  virtual void afterRoutines(float /*deltaTime*/) {}  // navigation agents, animators
  virtual void objectDestroyed(GameObject&) {}        // once per destroyed object, children included
  virtual void componentDestroyed(Component&) {}
  virtual void objectActivated(GameObject&, bool /*active*/) {}  // active in hierarchy changed
  virtual void objectReparented(GameObject&) {}                  // moved under another parent
};

struct WorldConfig {
  float fixedDelta = 0.02f;
  float maxDelta = 1.f / 3;
  int maxPhysicsStepsPerFrame = 8;
  int sceneOperationFrames = 3;  // frames an asynchronous scene operation takes
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that is stepping, or the one made current last. Every world makes itself current
  // when it is made and while it steps.
  static World& current();
  static World* currentOrNull();
  void makeCurrent();

  void step(float realDeltaSeconds);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  RoutineScheduler& routines() { return routines_; }
  const WorldConfig& config() const { return config_; }

  // Systems are called in the order they were added.
  template <class S, class... Args>
  S& addSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class S>
  S* system() const {
    // Systems are never removed and only appended, so the first match found stays the first.
    std::size_t slot = systemSlot<S>();
    if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<S*>(foundSystems_[slot]);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) {
        if (foundSystems_.size() <= slot) foundSystems_.resize(slot + 1);
        foundSystems_[slot] = t;
        return t;
      }
    return nullptr;
  }

  // --- objects
  // A new object under `parent`, or at the root of the active scene.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // A new object at the root of `scene`.
  GameObject& createObjectIn(Scene& scene, std::string name);
  // A copy of `original` (a template or a scene object) named original's name + "(Clone)".
  // References inside the copied tree point into the copy; references outside are kept.
  // Under `parent` the copy keeps the original's local pose. awake() runs now, start() later.
  GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  // A copy of `original` at the root of `scene`, whichever scene is the active one.
  GameObject& instantiateIn(Scene& scene, const GameObject& original);
  // Out of lookups, hooks and routines at once; freed at the end of the frame. With a delay,
  // carried out at the end of the first frame whose game time reaches it.
  void destroy(GameObject& object, float delayGameSeconds = 0);
  void destroy(Component& component);

  // --- templates (objects outside every scene, copied by instantiate)
  GameObject& createTemplate(std::string name);
  GameObject* findTemplate(std::string_view name) const;
  std::vector<GameObject*> templates() const;

  // --- lookups over every loaded scene, in load order, then depth-first in authored order;
  // only objects active in the hierarchy.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // By "/"-separated name path from a scene root ("Canvas/StartScreen/PlayButton").
  GameObject* findByPath(std::string_view path) const;
  GameObject* findByName(std::string_view name) const;
  template <class T>
  T* findObjectOfType() const {
    T* found = nullptr;
    forEachActiveObject([&](GameObject& o) {
      if (!found) found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    forEachActiveObject([&](GameObject& o) {
      for (auto* c : o.getComponents<T>()) out.push_back(c);
      return true;
    });
    return out;
  }
  // Calls fn for each object active in the hierarchy until it returns false.
  void forEachActiveObject(const std::function<bool(GameObject&)>& fn) const;

  // --- scenes
  using SceneSource = std::function<void(World&, Scene&)>;
  void registerScene(std::string name, SceneSource build);
  bool hasSceneSource(std::string_view name) const;
  // A scene made and activated now (tests and the first scene of a run).
  Scene& createScene(std::string name);
  std::shared_ptr<AsyncOp> loadSceneAdditive(std::string_view name);
  std::shared_ptr<AsyncOp> unloadScene(std::string_view name);  // nullptr when it is not loaded
  std::shared_ptr<AsyncOp> loadSceneSingle(std::string_view name);
  int sceneCount() const { return int(scenes_.size()); }
  Scene& sceneAt(int index) const { return *scenes_.at(std::size_t(index)); }
  Scene* findScene(std::string_view name) const;
  // Objects made without a parent go to the active scene: the first loaded unless set.
  Scene* activeScene() const;
  void setActiveScene(Scene& scene) { activeScene_ = &scene; }
  bool sceneOperationsPending() const { return !sceneOps_.empty(); }

  // --- application
  void setApplicationFocus(bool focused);

  // --- called by objects and components
  void activationChanged(GameObject& object, bool active);
  void componentAttached(Component& component);
  void componentEnabledChanged(Component& component);
  void objectBecameLive(GameObject& object);
  void objectReparented(GameObject& object);
  std::size_t liveComponentCount() const { return live_.size(); }
  // The list that holds the object: its parent's children, its scene's roots or the templates.
  std::vector<std::unique_ptr<GameObject>>* siblingsOf(GameObject& object);
  std::unique_ptr<GameObject> detachFromContainer(GameObject& object);
  // At the end of the scene's roots (nullptr: the templates).
  void addRoot(std::unique_ptr<GameObject> object, Scene* scene);
  void setSceneOfSubtree(GameObject& object, Scene* scene);

 private:
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;
  };

  // By index: a hook may add a system (modules create theirs on first use), which must not
  // invalidate the loop; a system added during the loop takes part from its own position on.
  template <class Fn>
  void forEachSystem(Fn&& fn) {
    for (std::size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
  }
  void runStartPass();
  void runPhysicsSteps();
  template <class Fn>
  void forEachStartedComponent(const std::vector<Component*>& list, Fn&& fn);
  void awakeAndEnable(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c, bool stopRoutines);
  void queueStart(Component& c);
  void destroySubtree(GameObject& object);
  void processSceneOperations();
  void completeOperation(AsyncOp& op);
  // nullptr when the scene's source fails: the half-built scene is thrown away.
  Scene* buildScene(std::string_view name);
  void unloadSceneNow(Scene& scene);
  void endOfFrame();
  void callHook(Component& c, void (Component::*hook)(), const char* hookName);
  GameObject& copyTree(const GameObject& original,
                       std::vector<std::pair<const GameObject*, GameObject*>>& objects,
                       std::vector<std::pair<const Component*, Component*>>& components);

  WorldConfig config_;
  Clock clock_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  mutable std::vector<WorldSystem*> foundSystems_;  // by systemSlot, as system() found them
  static std::size_t nextSystemSlot();
  template <class S>
  static std::size_t systemSlot() {
    static const std::size_t slot = nextSystemSlot();
    return slot;
  }

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::map<std::string, SceneSource, std::less<>> sceneSources_;
  std::deque<std::shared_ptr<AsyncOp>> sceneOps_;

  std::vector<Component*> live_;  // awoken components by (execution order, creation order)
  // The live components whose update or fixedUpdate does anything, in the same order.
  std::vector<Component*> liveUpdate_, liveFixedUpdate_;
  std::vector<Component*> passScratch_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<std::unique_ptr<Scene>> sceneGraveyard_;
  std::uint64_t nextSequence_ = 1;
  bool liveDirty_ = false;
};

// Free functions acting on the current world, as game code calls them.
inline GameObject& instantiate(const GameObject& original, Transform* parent = nullptr) {
  return World::current().instantiate(original, parent);
}
inline GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent = nullptr) {
  return World::current().instantiate(original, position, rotation, parent);
}
// A copy of the component's object; returns the copy's component of the same type.
template <class T>
T& instantiate(const T& component, Transform* parent = nullptr) {
  GameObject& copy = World::current().instantiate(component.object(), parent);
  return *copy.getComponent<T>();
}
inline void destroy(GameObject& object, float delayGameSeconds = 0) {
  World::current().destroy(object, delayGameSeconds);
}
inline void destroy(Component& component) { World::current().destroy(component); }
inline GameObject* findWithTag(std::string_view tag) { return World::current().findWithTag(tag); }
inline std::vector<GameObject*> findAllWithTag(std::string_view tag) {
  return World::current().findAllWithTag(tag);
}
template <class T>
T* findObjectOfType() {
  return World::current().findObjectOfType<T>();
}
template <class T>
std::vector<T*> findObjectsOfType() {
  return World::current().findObjectsOfType<T>();
}

namespace SceneManager {
inline std::shared_ptr<AsyncOp> loadAdditive(std::string_view name) {
  return World::current().loadSceneAdditive(name);
}
inline std::shared_ptr<AsyncOp> unload(std::string_view name) { return World::current().unloadScene(name); }
inline std::shared_ptr<AsyncOp> loadSingle(std::string_view name) {
  return World::current().loadSceneSingle(name);
}
inline int sceneCount() { return World::current().sceneCount(); }
inline Scene& sceneAt(int index) { return World::current().sceneAt(index); }
inline Scene* findByName(std::string_view name) { return World::current().findScene(name); }
}  // namespace SceneManager

}  // namespace plat
