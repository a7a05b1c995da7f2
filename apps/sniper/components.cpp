/*
 * Fills the one global component registry, the engine's types first and then the game's, by
 * calling each module's own register function.
 */
#include "components.h"

#include "game/board/register_board_components.h"
#include "game/hub/register_hub.h"
#include "game/mission/register_mission_play.h"
#include "game/profile/channel/save_data_c.h"
#include "game/rewards/register_shop.h"
#include "game/rewards/register_slots.h"
#include "game/startup/register_startup.h"
#include "game/targets/register_map_objects.h"
#include "game/tutorial/register_tutorial.h"
#include "game/ui/register_game_ui.h"
#include "game/workshop/item_info_component.h"
#include "game/workshop/mechanich_bench_sc.h"
#include "platform/anim/register.h"
#include "platform/audio/register.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_system.h"

// Has to run before content is loaded or the schema is printed, since both depend on the registry
// being filled. One run can come here twice: startGame calls it, and startContentMission calls it
// again, so every register function listed here must accept a second call on the same registry.
void registerAllComponents() {
  plat::ComponentRegistry& r = plat::ComponentRegistry::global();
  plat::registerUiComponents(r);
  plat::registerPhysicsComponents(r);
  plat::registerNavComponents(r);
  plat::registerAnimComponents(r);
  plat::registerRenderComponents(r);
  plat::registerAudioComponents(r);
  registerGameUiComponents(r);
  registerChannelComponents(r);
  registerMissionPlayComponents(r);
  registerMapObjectComponents(r);
  registerWorkshopItemComponents(r);
  registerWorkshopBenchComponents(r);
  registerBoardComponents(r);
  registerHubComponents(r);
  registerShopComponents(r);
  registerSlotsComponents(r);
  registerStartupComponents(r);
  registerTutorialComponents(r);
}
