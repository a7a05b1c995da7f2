/*
 * Looks the system up in the world and adds it when absent.
 */
#include "platform/render/render_system.h"

namespace plat {

RenderSystem& RenderSystem::of(World& world) {
  if (auto* s = world.system<RenderSystem>()) return *s;
  return world.addSystem<RenderSystem>();
}

}  // namespace plat
