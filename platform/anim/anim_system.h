#pragma once
// The animation step: advances every active, enabled animator once per frame after the routines,
// in the order the animators woke.

#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/world.h"

namespace plat {

class Animator;

class AnimSystem : public WorldSystem {
 public:
  static AnimSystem& of(World& world);
  void add(Animator& animator);
  void afterRoutines(float deltaTime) override;
  std::size_t count() const { return animators_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace plat
