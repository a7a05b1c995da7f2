/*
 * Adds the render module's component types to the registry passed in, under which content can name
 * them; the shared Renderer base is not added itself, only its two mesh kinds.
 */
#include "platform/render/register.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_effect.h"
#include "platform/render/post_processing.h"
#include "platform/render/renderer.h"
#include "platform/render/scope_overlay.h"
#include "platform/render/stats_overlay.h"

namespace plat {

void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<Camera>();
  registry.add<MeshRenderer>();
  registry.add<SkinnedMeshRenderer>();
  registry.add<Light>();
  registry.add<PostProcessVolume>();
  registry.add<ParticleEffect>();
  registry.add<ScopeOverlay>();
  registry.add<StatsOverlay>();
}

}  // namespace plat
