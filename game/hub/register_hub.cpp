/*
 * Adds the hub's six component types to the registry the caller passes in; a further hub component
 * that content files are to use needs its own line here.
 */
#include "game/hub/register_hub.h"

#include "game/hub/camera_control_main.h"
#include "game/hub/daily_mission_window.h"
#include "game/hub/daily_missions.h"
#include "game/hub/friend_list_c.h"
#include "game/hub/main_game_runer.h"
#include "game/hub/settings_sc.h"

void registerHubComponents(plat::ComponentRegistry& registry) {
  registry.add<MainGameRuner>();
  registry.add<CameraControlMain>();
  registry.add<DailyMissions>();
  registry.add<DailyMissionWindow>();
  registry.add<SettingsSc>();
  registry.add<FriendListC>();
}
