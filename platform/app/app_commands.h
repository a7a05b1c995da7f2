#pragma once
// Script commands of the application engine:
//   gameservices success NAME ID | failure | cancel   answers the game-services sign-in prompt
//                                                     (ahead of it, or while it is open)
//   gameservices state                                "signed-in NAME ID", "signed-out", and
//                                                     " prompt" while a prompt is open
//   store complete | fail | cancel | forge | replay   answers the store's purchase confirmation
//                                                     (ahead of it, or while it is open)
//   store state                                       "confirming PRODUCT" or "idle"
//   advert finish | skip | fail                       ends the advert video being shown (or the next)
//   advert ready PLACEMENT yes | no | auto            holds a placement ready or not, or by its load
//   advert state                                      "showing PLACEMENT" or "idle"

#include "platform/app/app_engine.h"
#include "platform/headless/script_driver.h"

namespace plat::app {

void addAppCommands(headless::ScriptDriver& driver, AppEngine& engine);

// Gives a desktop service an answer spelt as its command above spells it (a script's, or a
// replayed player's); the reason when the words are not an answer.
std::optional<std::string> answerService(AppEngine& engine, const PlayerAnswer& answer);

}  // namespace plat::app
