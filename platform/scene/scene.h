#pragma once
// Scenes: named sets of root objects, loaded additively on top of the first scene.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"

namespace plat {

class World;

class Scene {
 public:
  Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Root objects in authored order.
  std::vector<GameObject*> rootObjects() const;
  int rootCount() const { return int(roots_.size()); }
  // Loaded and activated: hooks run for its objects.
  bool isLoaded() const { return activated_; }
  World& world() const { return *world_; }

 private:
  friend class World;
  friend class Transform;
  friend class GameObject;

  World* world_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool activated_ = false;
};

// An asynchronous scene load or unload: its progress runs from 0 to 1 over a few frames.
class AsyncOp {
 public:
  enum class Kind { LoadAdditive, Unload, LoadSingle };
  AsyncOp(Kind kind, std::string sceneName) : kind_(kind), sceneName_(std::move(sceneName)) {}
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // Done, but the scene could not be built (the reason is in the log); no scene was added.
  bool failed() const { return failed_; }
  Kind kind() const { return kind_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class World;
  Kind kind_;
  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  int framesDone_ = 0;
};

}  // namespace plat
