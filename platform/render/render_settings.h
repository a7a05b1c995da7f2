#pragma once
// Scene lighting settings of the current world: fog, sky, ambient light and the light-map set.
// Content sets them when a scene loads; game code changes them (the night mode of a map).

#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_system.h"

namespace plat {

namespace RenderSettings {
bool fog();
void setFog(bool on);
Color fogColor();
void setFogColor(Color c);
float fogDensity();
void setFogDensity(float density);
// The sky material; without one the sky is drawn in skyColor().
Material* skybox();
void setSkybox(Material* material);
Color skyColor();
void setSkyColor(Color c);
Color ambientLight();
void setAmbientLight(Color c);
float ambientIntensity();
void setAmbientIntensity(float intensity);
}  // namespace RenderSettings

namespace Lightmaps {
using Entry = LightmapEntry;
// Renderers refer to light maps by index into this list.
void set(std::vector<Entry> entries);
void clear();
std::span<const Entry> current();
}  // namespace Lightmaps

}  // namespace plat
