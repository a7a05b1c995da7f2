/*
 * Switches a map's lighting by writing global render state: skybox, light maps and fog, plus the
 * scope picture of the current runner. loadNightMaps applies the night set, and RemoveLightMaps
 * drops the light maps and puts back the normal fog colour and default sky.
 */
#include "game/targets/day_time_light_maps_set.h"

#include "game/targets/ports/map_runner.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace {
plat::Material* sky(const plat::Material* m) { return const_cast<plat::Material*>(m); }
}  // namespace

void DayTimeLightMapsSet::setSkyBox(bool enable, bool nightDay) {
  // Switching the map's sky off ignores nightDay and leaves the runner's scope picture as it was.
  if (!enable) {
    plat::RenderSettings::setSkybox(sky(defaultSkyBox));
    return;
  }
  plat::RenderSettings::setSkybox(sky(nightDay ? mapSkyBoxNight : mapSkyBox));
  const plat::Texture* picture = nightDay ? NightScope : DayScope;
  if (MapRunner* runner = MapRunner::curent()) runner->ScopeBlure = picture;
}

void DayTimeLightMapsSet::loadNightMaps() {
  // With three _dir and two _light textures this builds three entries, the last without colour;
  // surplus _light textures are ignored.
  std::vector<plat::Lightmaps::Entry> maps;
  maps.reserve(_dir.size());
  // A colour map missing for an index leaves that entry without colour rather than reading past
  // the list.
  for (std::size_t k = 0; k < _dir.size(); ++k)
    maps.push_back({_dir[k], k < _light.size() ? _light[k] : nullptr});
  plat::Lightmaps::set(std::move(maps));
  plat::RenderSettings::setFogColor(fogColor);
  if (sunLight) {
    sunLight->transform().setRotation(plat::Quat::euler(SunDirectonNight));
    if (auto* light = sunLight->getComponent<plat::Light>()) light->setIntensity(kNightSunIntensity);
  }
  if (nightPostProc) nightPostProc->setActive(true);
  if (DayPostProc) DayPostProc->setActive(false);
  setedLightMaps = true;
}

void DayTimeLightMapsSet::RemoveLightMaps() {
  plat::Lightmaps::clear();
  plat::RenderSettings::setFogColor(fogNormalColor);
  setedLightMaps = false;
  plat::RenderSettings::setSkybox(sky(defaultSkyBox));
}

void DayTimeLightMapsSet::setFog(bool enabled) {
  plat::RenderSettings::setFog(enabled);
  // Enabling fog resets its colour, so a night colour has to be set after this call, not before.
  if (enabled) plat::RenderSettings::setFogColor(fogNormalColor);
}
