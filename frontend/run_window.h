#pragma once
// Plays the game in a window on the application engine: each frame the engine
// steps the world by the frame's real time, then the window draws it.
//   - With a script, the script driver plays it line by line (answers go to `out` as headless)
//     at the engine's fixed frame time, drawing every frame; the driver gains `screenshot FILE`.
//     The run ends with the script, or when the window is closed.
//   - Without one, the player plays until the window is closed or the game quits. With a
//     screenshot file, the window saves the picture after `screenshotAfter` seconds and quits.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "frontend/window.h"
#include "platform/app/app_engine.h"
#include "platform/headless/script_driver.h"

namespace frontend {

struct RunConfig {
  WindowConfig window;
  std::string script;  // a file, "-" for standard input, empty to play
  std::string screenshot;
  double screenshotAfter = 2;
  // Adds the game's own script commands (the mission's aim, fire, ...) to the window's driver.
  std::function<void(plat::headless::ScriptDriver&)> addCommands;
};

// Adds the window's script commands to a driver: `screenshot FILE` writes a PNG of what the window
// shows now; `window-event key-down KEY | key-up KEY | click X Y | text TEXT` sends the window an
// event as its devices would (KEY by SDL's name: Z, Space, Left Shift, Escape).
void addWindowCommands(plat::headless::ScriptDriver& driver, Window& window);

// nullopt when no window could be opened (the reason goes to `err`): the caller runs headless.
// `setup` loads the game once the window is up. Otherwise the process's exit code.
std::optional<int> runWindow(plat::app::AppEngine& engine, const RunConfig& config,
                             const std::function<void()>& setup, std::ostream& out, std::ostream& err);

}  // namespace frontend
