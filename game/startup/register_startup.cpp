/*
 * Hands the component types used by the start scene to the given registry and keeps no state of
 * its own.
 */
#include "game/startup/register_startup.h"

#include "game/startup/loading_screan.h"
#include "game/startup/login_sc_script.h"
#include "game/startup/start_scean_game_runner.h"
#include "game/startup/start_screan_s.h"

void registerStartupComponents(plat::ComponentRegistry& registry) {
  registry.add<StartSceanGameRunner>();
  registry.add<StartScreanS>();
  registry.add<LoginScScript>();
  registry.add<LoadingScrean>();
}
