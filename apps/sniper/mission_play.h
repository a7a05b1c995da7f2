#pragma once
// Playing a mission scene straight from the command line (`--scene NAME --offer SPEC`): the
// offer and rifle options become the map's set-up, and scripts get the play commands (fire,
// reload, aim, objectives, score).

#include <ostream>

#include "options.h"
#include "platform/headless/engine_loop.h"
#include "platform/headless/script_driver.h"

// Plays a content scene (already loaded into the engine's content) as a mission: the options'
// offer, and the rifle named from the catalogue's "ShopGuns/" (by file or display name; the
// starter rifle, the lowest bench level, when none is named). False (and a message on err) for
// a bad offer or an unknown rifle. The settings are the local file's (or a fresh device's).
bool startContentMission(plat::headless::EngineLoop& engine, const Options& options, const std::string& scene,
                         std::ostream& err);
void addMissionCommands(plat::headless::ScriptDriver& driver, plat::headless::EngineLoop& engine);
// Without a script: plays for the options' seconds and prints how the run stands.
void runMission(plat::headless::EngineLoop& engine, const Options& options, std::ostream& out);
