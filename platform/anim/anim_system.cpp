/*
 * Advances the registered animators of one world after the routines have run. Animators add
 * themselves in awake through of(), which creates the system on first use, and references to dead
 * ones are dropped at the next step.
 */
#include "platform/anim/anim_system.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace plat {

AnimSystem& AnimSystem::of(World& world) {
  if (auto* s = world.system<AnimSystem>()) return *s;
  return world.addSystem<AnimSystem>();
}

void AnimSystem::add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimSystem::afterRoutines(float dt) {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  // A copy: advancing never adds animators today, but a future animation event might.
  auto pass = animators_;
  for (auto& ref : pass) {
    Animator* a = ref.get();
    if (!a || !a->isActiveAndEnabled()) continue;
    // A failing animator is logged and the others still advance.
    try {
      a->advance(dt);
    } catch (const std::exception& e) {
      Log::error("animator on \"" + a->object().name() + "\" failed: " + e.what());
    }
  }
}

}  // namespace plat
