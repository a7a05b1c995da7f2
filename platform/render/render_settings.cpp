/*
 * Free functions over the render system of the current world. Each call looks the system up again,
 * so a value set in one world does not show in another, and the first call in a world creates it
 * with its defaults. Values are stored as given, except that a negative fog density becomes 0.
 */
#include "platform/render/render_settings.h"

#include "platform/render/material.h"

namespace plat {

namespace RenderSettings {
bool fog() { return RenderSystem::current().fog; }
void setFog(bool on) { RenderSystem::current().fog = on; }
Color fogColor() { return RenderSystem::current().fogColor; }
void setFogColor(Color c) { RenderSystem::current().fogColor = c; }
float fogDensity() { return RenderSystem::current().fogDensity; }
void setFogDensity(float d) { RenderSystem::current().fogDensity = d < 0 ? 0 : d; }
// Materials are shared, mutable assets; the system keeps the pointer const like asset fields do.
Material* skybox() { return const_cast<Material*>(RenderSystem::current().skybox); }
// Only the pointer is kept: the material must outlive its use as the sky.
void setSkybox(Material* m) { RenderSystem::current().skybox = m; }
Color skyColor() { return RenderSystem::current().skyColor; }
void setSkyColor(Color c) { RenderSystem::current().skyColor = c; }
Color ambientLight() { return RenderSystem::current().ambientLight; }
void setAmbientLight(Color c) { RenderSystem::current().ambientLight = c; }
float ambientIntensity() { return RenderSystem::current().ambientIntensity; }
void setAmbientIntensity(float v) { RenderSystem::current().ambientIntensity = v; }
}  // namespace RenderSettings

namespace Lightmaps {
void set(std::vector<Entry> entries) { RenderSystem::current().lightmaps = std::move(entries); }
void clear() { RenderSystem::current().lightmaps.clear(); }
// The span views the stored list, so do not hold it across set() or clear().
std::span<const Entry> current() { return RenderSystem::current().lightmaps; }
}  // namespace Lightmaps

}  // namespace plat
