#pragma once
// Content names of the render module's components.

#include "platform/scene/registry.h"

namespace plat {

// Camera, MeshRenderer, SkinnedMeshRenderer, Light, PostProcessVolume, ParticleEffect.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace plat
