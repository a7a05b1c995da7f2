#pragma once
// Playing the map built in code ("MiniMap") from the command line: the offer and rifle options
// become the map's set-up, and scripts get the play commands (fire, reload, aim, objectives,
// score).

#include <ostream>

#include "options.h"
#include "platform/headless/engine_loop.h"
#include "platform/headless/script_driver.h"

// True when the options name the map built in code.
bool playsMiniMap(const Options& options);
// Builds MiniMap with the options' offer and rifle; false (and a message on err) for a bad offer
// or an unknown rifle.
bool startMiniMap(plat::headless::EngineLoop& engine, const Options& options, std::ostream& err);
// Plays a content scene (already loaded into the engine's content) as a mission: the options'
// offer, and the rifle named from the catalogue's "ShopGuns/" (by file or display name; the
// starter rifle, the lowest bench level, when none is named). False (and a message on err) for
// a bad offer or an unknown rifle.
bool startContentMission(plat::headless::EngineLoop& engine, const Options& options, const std::string& scene,
                         std::ostream& err);
void addMiniMapCommands(plat::headless::ScriptDriver& driver, plat::headless::EngineLoop& engine);
// Without a script: plays for the options' seconds and prints how the run stands.
void runMiniMap(plat::headless::EngineLoop& engine, const Options& options, std::ostream& out);
