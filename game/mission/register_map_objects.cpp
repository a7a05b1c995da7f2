// The content list of the map: its objects and machinery, and the rifle's animation components,
// which the map's content names beside them. Built with the mission play, the one library that
// knows both.

#include "game/targets/register_map_objects.h"

#include "game/mission/register_rifle_animations.h"
#include "game/targets/barrel.h"
#include "game/targets/day_time_light_maps_set.h"
#include "game/targets/destroy_target_on_hit.h"
#include "game/targets/drop_object.h"
#include "game/targets/electric_box.h"
#include "game/targets/gondola.h"
#include "game/targets/gondola_controler.h"
#include "game/targets/gondola_on_ground.h"
#include "game/targets/hit_lamp.h"
#include "game/targets/info_of_target.h"
#include "game/targets/lod_model.h"
#include "game/targets/moution_game_runer.h"
#include "game/targets/my_lod_group.h"
#include "game/targets/open_dor.h"
#include "game/targets/window.h"

void registerMapObjectComponents(plat::ComponentRegistry& registry) {
  registry.add<Barrel>();
  registry.add<ElectricBox>();
  registry.add<window>();
  registry.add<hitLamp>();
  registry.add<DropObject>();
  registry.add<DestroyTargetOnHit>();
  registry.add<myLodGroup>();
  registry.add<LodModel>();
  registry.add<infoOfTarget>();
  registry.add<MoutionGameRuner>();
  registry.add<Gondola>();
  registry.add<GondolaOnGround>();
  registry.add<gondolaControler>();
  registry.add<OpenDor>();
  registry.add<DayTimeLightMapsSet>();
  registerRifleAnimationComponents(registry);
}
