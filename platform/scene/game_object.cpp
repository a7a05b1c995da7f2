/*
 * Keeps scene objects, their components and their transforms consistent as they are moved,
 * regrouped or switched on and off. World poses are lazy: a local change marks the transform and
 * those below it stale, and the next read rebuilds the cached pose, parents first. Calls that
 * change activity or parentage note the old state, make the change, then compare the two to decide
 * what to tell the World.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace plat {

Component* findComponentMatching(GameObject& object, bool (*matches)(Component*)) {
  for (auto& c : object.components())
    if (c->alive() && matches(c.get())) return c.get();
  return nullptr;
}

// --- Component

const std::string& Component::name() const { return object_->name(); }

// The flag is kept in any case, but the world hears of it only when the value really changes on a
// live object.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && object_->world() && object_->isLive()) object_->world()->componentEnabledChanged(*this);
}

// Reads what the world last recorded rather than enabled_, so a component switched on under an
// inactive object still answers false.
bool Component::isActiveAndEnabled() const { return alive() && enabledInWorld_; }

RoutineHandle Component::startRoutine(Routine routine) {
  if (!alive() || !object_ || !object_->isLive() || !object_->activeInHierarchy()) {
    Log::error("a routine cannot start on the inactive object \"" + (object_ ? object_->name() : "") + "\"");
    return {};
  }
  return object_->world()->routines().start(std::move(routine), this);
}

void Component::stopAllRoutines() {
  if (object_ && object_->world()) object_->world()->routines().stopOwnedBy(this);
}

// --- Transform

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

namespace {
// Both counters are shared by all transforms and are raised before use, so a pose stamp of 0 means
// the pose was never computed.
std::uint64_t lastPoseStamp = 0;
std::uint64_t lastDescendantsVersion = 0;
}  // namespace

// Moving Hand in Body/Arm/Hand gives Hand a new localVersion and gives Arm and Body the same
// number as descendantsVersion; Hand's own descendantsVersion stays, since nothing below it moved
// relative to it.
void Transform::markMoved() {
  ++moveCount_;
  std::uint64_t version = ++lastDescendantsVersion;
  localVersion_ = version;
  for (Transform* a = parent(); a; a = a->parent()) a->descendantsVersion_ = version;
  markStale();
}

void Transform::markStale() {
  if (stale_) return;
  stale_ = true;
  for (auto& c : children_) c->transform_.markStale();
}

void Transform::refreshWorldPose() const {
  poseStamp_ = ++lastPoseStamp;
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  if (Transform* p = parent()) {
    const Mat4& parentMatrix = p->localToWorld();  // refreshes the parent first
    worldMatrix_ = parentMatrix * local;
    // Read straight from the parent's cache, which is fresh only because localToWorld was called
    // on it above.
    worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
    worldScale_ = Vec3::scale(p->worldScale_, localScale_);
  } else {
    worldMatrix_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
}

const Mat4& Transform::localToWorld() const {
  if (stale_) refreshWorldPose();
  return worldMatrix_;
}

// Needs only the parent's matrix, so this transform's own pose may stay stale.
Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
  markMoved();
}

Quat Transform::rotation() const {
  if (stale_) refreshWorldPose();
  return worldRotation_;
}

void Transform::setRotation(Quat world) {
  Transform* p = parent();
  // Takes the parent's turn off first: under a parent at 90 degrees about an axis, a world turn of
  // 120 about that axis is stored as 30.
  localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
  markMoved();
}

Vec3 Transform::lossyScale() const {
  if (stale_) refreshWorldPose();
  return worldScale_;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

Transform& Transform::child(int index) const { return children_.at(std::size_t(index))->transform_; }

// An empty path gives this transform itself. Each step takes the first child of that name and
// never goes back: if two children are called Arm and only the second holds Hand, "Arm/Hand" finds
// nothing.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (auto& c : at->children_)
      if (c->name() == name) {
        next = &c->transform_;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

// A transform counts as its own child here, so setParent refuses the object itself and its
// descendants with one test.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

int Transform::siblingIndex() const {
  World* w = owner_->world();
  auto* list = w ? w->siblingsOf(*owner_) : nullptr;
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == owner_) return int(i);
  return 0;
}

void Transform::setSiblingIndex(int index) {
  ++GameObject::structureVersion_;
  World* w = owner_->world();
  auto* list = w ? w->siblingsOf(*owner_) : nullptr;
  if (!list || list->empty()) return;
  int from = siblingIndex();
  // Clamping lets setAsLastSibling pass a huge index. The target is the final position: moving A
  // from 0 to 2 in A B C D leaves B C D, then B C A D.
  int to = std::clamp(index, 0, int(list->size()) - 1);
  if (from == to) return;
  auto holder = std::move((*list)[std::size_t(from)]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(holder));
}

void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
  GameObject& self = *owner_;
  if (newParent == parent()) return;
  ++GameObject::structureVersion_;
  if (newParent && newParent->isChildOf(*this)) {
    Log::error("\"" + self.name() + "\" cannot become a child of its own descendant");
    return;
  }
  World& world = *self.world();
  // The world pose and activity depend on the current parent, so they must be read before the
  // object is detached.
  Vec3 worldPos = position(), worldScale = lossyScale();
  Quat worldRot = rotation();
  bool wasLive = self.isLive(), wasActive = self.activeInHierarchy();

  markMoved();  // below its old parent, something left
  auto holder = world.detachFromContainer(self);
  if (newParent) {
    GameObject& p = newParent->object();
    // Must be set before markMoved, which walks up through parent() and would otherwise miss the
    // new ancestors.
    self.parent_ = &p;
    markMoved();
    newParent->children_.push_back(std::move(holder));
    world.setSceneOfSubtree(self, p.scene_);
  } else {
    self.parent_ = nullptr;
    markMoved();
    world.addRoot(std::move(holder), self.scene_);
  }

  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
    // A world scale of 6 under a parent scale of 2 becomes a local 3; a parent scale of 0 keeps
    // the world value instead of dividing by zero.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    markMoved();
  }

  bool nowLive = self.isLive(), nowActive = self.activeInHierarchy();
  // An object entering an activated scene is announced as newly live, one that stays live only if
  // its activity changed, and one that leaves while active is switched off.
  if (!wasLive && nowLive) {
    world.objectBecameLive(self);
  } else if (wasLive && nowLive && wasActive != nowActive) {
    world.activationChanged(self, nowActive);
  } else if (wasLive && !nowLive && wasActive) {
    world.activationChanged(self, false);
  }
  world.objectReparented(self);
}

// --- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

bool GameObject::isLive() const { return scene_ && scene_->activated_ && alive(); }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  ++structureVersion_;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  // Under an inactive parent both readings are false, so only the object's own flag changes and
  // the world is not told.
  if (was != now && isLive()) world_->activationChanged(*this, now);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set and the component stored before the world is told, so the world can already
  // reach the object through it.
  c.object_ = this;
  components_.push_back(std::move(component));
  if (world_) world_->componentAttached(c);
  return c;
}

}  // namespace plat
