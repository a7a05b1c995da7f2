#pragma once
// Where the program keeps its files on this device: `--data DIR` when given, else
// $XDG_DATA_HOME/sniper, else ~/.local/share/sniper.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plat::app {

// Reads an environment variable; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;
Environment processEnvironment();

// The device's data folder, or nullopt when neither variable names an absolute folder (the run
// then keeps everything in memory). Relative XDG_DATA_HOME values are ignored, as the XDG base
// directory rules ask.
std::optional<std::filesystem::path> deviceDataFolder(const Environment& env);

// Makes sure the folder exists. A folder the player named (`--data`) may add only its last part:
// a missing parent is refused, so a mistyped path does not grow a chain of folders. The device's
// own folder is made with its parents. On failure returns false with a one-line reason.
bool prepareDataFolder(const std::filesystem::path& folder, bool onlyLastPart, std::string& error);

}  // namespace plat::app
