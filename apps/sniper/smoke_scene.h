#pragma once
// A small scene that shows the engine at work without a window: scenes load with progress,
// routines wait game and real time, copies are made from a template and destroyed.

#include <ostream>

#include "platform/headless/engine.h"

void runSmokeScene(plat::headless::Engine& engine, double seconds, std::ostream& out);
