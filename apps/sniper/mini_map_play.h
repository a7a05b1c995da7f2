#pragma once
// Playing the map built in code ("MiniMap") from the command line: the offer and rifle options
// become the map's set-up, and scripts get the play commands (fire, reload, aim, objectives,
// score).

#include <ostream>

#include "options.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"

// True when the options name the map built in code.
bool playsMiniMap(const Options& options);
// Builds MiniMap with the options' offer and rifle; false (and a message on err) for a bad offer
// or an unknown rifle.
bool startMiniMap(plat::headless::Engine& engine, const Options& options, std::ostream& err);
void addMiniMapCommands(plat::headless::ScriptDriver& driver, plat::headless::Engine& engine);
// Without a script: plays for the options' seconds and prints how the run stands.
void runMiniMap(plat::headless::Engine& engine, const Options& options, std::ostream& out);
