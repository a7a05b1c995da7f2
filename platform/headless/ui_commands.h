#pragma once
// Script commands that act as a player's fingers and keys: tap, touch, drag, pinch, key back, type,
// slider, select and text.

namespace plat::headless {

class ScriptDriver;
class EngineLoop;

void addInputCommands(ScriptDriver& driver, EngineLoop& engine);

}  // namespace plat::headless
