#pragma once
// Script commands that act on the signed-in account through the game's own server channel.
//
//   give-rifle RIFLE SCOPE   the account gets a finished RIFLE and SCOPE (requests 10 and 13), the
//                            scope fitted to the rifle (9) and the rifle selected (24): what the
//                            workshop's benches will make, for scripts that need a mission-ready
//                            rifle before that.

#include "platform/headless/engine_loop.h"
#include "platform/headless/script_driver.h"

void addAccountCommands(plat::headless::ScriptDriver& driver, plat::headless::EngineLoop& engine);
