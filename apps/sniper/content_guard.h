#pragma once
// Content scenes built so that a bad scene file ends the run with one line naming the file and
// the node path (exit 2), wherever it is built: at start, on a scene load or on a restart.

#include <string>

#include "platform/content/content.h"
#include "platform/headless/engine_loop.h"

// The scene `name` of `content`: a content error stops the engine with the error's line (the
// scene stays empty) instead of reaching the world, which would log it and play on.
plat::World::SceneSource guardedScene(plat::Content& content, std::string name,
                                      plat::headless::EngineLoop& engine);

// Every scene of the content folder, guarded.
void guardContentScenes(plat::Content& content, plat::headless::EngineLoop& engine);
