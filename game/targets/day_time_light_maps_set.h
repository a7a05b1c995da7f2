#pragma once
// A map's day or night lighting: the sky, the night light maps, fog colours, the sun, the
// post-processing volumes and the scope's blur picture. The mission runner calls it at start,
// restart and quit.

#include <string_view>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class DayTimeLightMapsSet : public plat::ComponentT<DayTimeLightMapsSet> {
 public:
  static constexpr std::string_view kTypeName = "DayTimeLightMapsSet";
  static constexpr float kNightSunIntensity = 0.02f;

  std::vector<const plat::Texture*> _dir;    // night light maps: direction, by light-map index
  std::vector<const plat::Texture*> _light;  // night light maps: colour, by light-map index
  plat::Ref<plat::GameObject> sunLight;
  plat::Vec3 SunDirectonNight;  // degrees
  plat::Color fogColor;         // night
  plat::Color fogNormalColor;
  const plat::Material* defaultSkyBox = nullptr;
  const plat::Material* mapSkyBox = nullptr;
  const plat::Material* mapSkyBoxNight = nullptr;
  plat::Ref<plat::GameObject> nightPostProc;
  plat::Ref<plat::GameObject> DayPostProc;
  const plat::Texture* DayScope = nullptr;
  const plat::Texture* NightScope = nullptr;
  bool setedLightMaps = false;

  bool lightMapsSeted() const { return setedLightMaps; }
  void setLightMapsSeted(bool) {}  // the flag follows loadNightMaps and RemoveLightMaps only

  void setSkyBox(bool enable, bool nightDay);
  void loadNightMaps();
  void RemoveLightMaps();
  void setMapDefaultSettings(bool night) { setSkyBox(true, night); }
  void setFog(bool enabled);

  void visitFields(plat::FieldVisitor& v) override {
    v("_dir", _dir)("_light", _light)("sunLight", sunLight)("SunDirectonNight", SunDirectonNight)(
        "fogColor", fogColor)("fogNormalColor", fogNormalColor)("defaultSkyBox", defaultSkyBox)(
        "mapSkyBox", mapSkyBox)("mapSkyBoxNight", mapSkyBoxNight)("nightPostProc", nightPostProc)(
        "DayPostProc", DayPostProc)("DayScope", DayScope)("NightScope", NightScope)("setedLightMaps",
                                                                                    setedLightMaps);
  }
};
