#pragma once
// A small scene that shows the engine at work without a window: scenes load with progress,
// routines wait game and real time, copies are made from a template and destroyed.

#include <ostream>

#include "platform/headless/engine.h"

// Registers the scenes "StartScean" and "Mountain"; progress lines go to `out`.
void registerSmokeScenes(plat::World& world, std::ostream& out);
// Loads both scenes and runs them for `seconds` of real time, printing what happens.
void runSmokeScene(plat::headless::Engine& engine, double seconds, std::ostream& out);
