#pragma once
// Scene objects and their transforms. An object owns its components and, through its transform,
// its children in authored order.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace plat {

class Scene;
class World;
class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markMoved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat r) {
    localRotation_ = r.normalized();
    markMoved();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) {
    localRotation_ = Quat::euler(deg);
    markMoved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    markMoved();
  }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat r);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  Vec3 lossyScale() const;
  // A number that changes whenever the world pose is recomputed (after this transform or one above
  // it moved); the same number means the same pose.
  std::uint64_t poseStamp() const {
    if (stale_) refreshWorldPose();
    return poseStamp_;
  }
  // A number that changes whenever the local pose of a transform below this one changes or one
  // joins or leaves below it: the same number means everything below sits where it sat relative
  // to this transform.
  std::uint64_t descendantsVersion() const { return descendantsVersion_; }
  // Changes whenever this transform's own local pose or parent changes.
  std::uint64_t localVersion() const { return localVersion_; }
  // Counts every change of any transform's pose.
  static std::uint64_t moveCount() { return moveCount_; }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().inverse(); }
  Vec3 transformPoint(Vec3 local) const { return localToWorld().multiplyPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().multiplyPoint(world); }
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
  void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
  void rotate(Vec3 eulerDeg) { setLocalRotation(localRotation_ * Quat::euler(eulerDeg)); }

  Transform* parent() const;
  // Moves this object under `parent` (nullptr: to its scene's root), at the end of the children.
  // keepWorldPose keeps the world position, rotation and (approximately) scale.
  void setParent(Transform* parent, bool keepWorldPose = true);
  Transform& root();
  int childCount() const { return int(children_.size()); }
  Transform& child(int index) const;
  // Direct or nested child by a "/"-separated name path; nullptr when missing.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }

  GameObject& object() const { return *owner_; }

 private:
  friend class GameObject;
  friend class World;

  // The world pose is computed on demand and kept until this transform or one above it changes.
  // A stale transform's descendants are all stale, so marking stops at one already marked.
  void markMoved();
  void markStale();
  void refreshWorldPose() const;

  GameObject* owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  std::vector<std::unique_ptr<GameObject>> children_;
  mutable bool stale_ = true;
  mutable std::uint64_t poseStamp_ = 0;
  std::uint64_t descendantsVersion_ = 0;
  std::uint64_t localVersion_ = 0;
  inline static std::uint64_t moveCount_ = 0;
  mutable Mat4 worldMatrix_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_;
};

class GameObject final : public Tracked {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) {
    tag_ = std::move(tag);
    ++structureVersion_;
  }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer;
    ++layerVersion_;
  }
  // Changes whenever any object's layer changes.
  static std::uint64_t layerVersion() { return layerVersion_; }

  // A number that changes whenever any object's tag, activity, parent or sibling order changes
  // (with Component::activityVersion, enough to tell that a search by tag would find the same).
  static std::uint64_t structureVersion() { return structureVersion_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parentObject() const { return parent_; }
  Scene* scene() const { return scene_; }
  bool isTemplate() const { return scene_ == nullptr; }
  World* world() const { return world_; }
  // True while the object belongs to a scene that has been activated: hooks run for it.
  bool isLive() const;

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self, then each ancestor.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // Self first, then children depth-first in authored order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && isLive()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& c : transform_.children_)
      if (includeInactive || c->activeSelf_)
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Attaches a component made elsewhere (content loading); returns it.
  Component& attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class World;
  friend class Scene;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto& c : transform_.children_) c->collectInChildren<T>(out, includeInactive);
  }
  void markDestroyed() { Tracked::markDestroyed(); }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  Transform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  inline static std::uint64_t structureVersion_ = 0;
  inline static std::uint64_t layerVersion_ = 0;
};

inline Transform& Component::transform() const { return object_->transform(); }

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace plat
