/*
 * Fills the caller's registry with the component types of mission play, one add for each type,
 * after the people layer has been defined. It creates no component itself. A further mission-play
 * type needs both its include and its add here.
 */
#include "game/mission/register_mission_play.h"

#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/geted_pointst_sc.h"
#include "game/mission/gun_script.h"
#include "game/mission/scope.h"
#include "game/mission/static_value_component.h"
#include "game/targets/draw_point.h"
#include "game/targets/hide_target.h"
#include "game/targets/hiden_points.h"
#include "game/targets/newa_mash_agent_walking.h"
#include "game/targets/person_template.h"
#include "game/targets/target2.h"
#include "game/targets/walking_character.h"
#include "platform/scene/registry.h"

void registerMissionPlayComponents(plat::ComponentRegistry& registry) {
  people::definePeopleLayer();
  registry.add<GameRunner>();
  // Scripts reach this type as "StaticValue", its kTypeName, not by the class name.
  registry.add<StaticValueComponent>();
  registry.add<gunScript>();
  registry.add<ControlCamera>();
  registry.add<Scope>();
  registry.add<GetedPointstSc>();
  registry.add<Target2>();
  registry.add<WalkingCharacter>();
  registry.add<NewaMashAgentWalking>();
  registry.add<HideTarget>();
  registry.add<HidenPoints>();
  registry.add<DrawPoint>();
}
