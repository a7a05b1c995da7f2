/*
 * Prepares a world for a MiniMap run by registering component types, storing the options in
 * StaticValue, and then building the scene.
 */
#include "tests/game/mission/mini_map/mini_map_setup.h"

#include "game/mission/control_camera.h"
#include "game/mission/register_mission_play.h"
#include "game/profile/static_value.h"
#include "game/targets/register_map_objects.h"
#include "platform/scene/registry.h"
#include "tests/game/mission/mini_map/control_camera_stand_in.h"
#include "tests/game/mission/mini_map/mini_map.h"

namespace play {

void setUpMiniMap(plat::headless::EngineLoop& engine, const PlayOptions& options) {
  plat::World& w = engine.world();
  registerMissionPlayComponents(plat::ComponentRegistry::global());
  registerMapObjectComponents(plat::ComponentRegistry::global());
  plat::ComponentRegistry::global().add<ControlCameraStandIn>();
  StaticValue::missionInfo = options.offer;
  StaticValue::gameSet = options.settings;
  // The rifle and magazine size are copied into the builder, so it does not depend on options when
  // the world runs it later.
  auto build = [rifle = options.rifle, mag = options.magazineBullets](plat::World& world,
                                                                      plat::Scene& scene) {
    minimap::buildMiniMap(world, scene);
    if (auto* v = world.findObjectOfType<ControlCamera>()) {
      v->rifle = rifle;
      v->magazineBullets = mag;
    }
  };
  // On a repeated call the world keeps the builder registered first, while the scene built below
  // uses the new options.
  if (!w.hasSceneSource(minimap::kSceneName)) w.registerScene(minimap::kSceneName, build);
  build(w, w.createScene(minimap::kSceneName));
}

}  // namespace play
