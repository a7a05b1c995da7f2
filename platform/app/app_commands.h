#pragma once
// Script commands of the application engine:
//   gameservices success NAME ID | failure | cancel   answers the game-services sign-in prompt
//                                                     (ahead of it, or while it is open)
//   gameservices state                                "signed-in NAME ID", "signed-out", and
//                                                     " prompt" while a prompt is open

#include "platform/app/app_engine.h"
#include "platform/headless/script_driver.h"

namespace plat::app {

void addAppCommands(headless::ScriptDriver& driver, AppEngine& engine);

}  // namespace plat::app
