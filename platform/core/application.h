#pragma once
// The running application as game code sees it: its version text, its data folder, quitting and
// focus. The program (or the headless engine) fills these in at start-up.

#include <filesystem>
#include <string>

namespace plat::Application {

const std::string& version();
void setVersion(std::string version);
const std::filesystem::path& dataPath();
void setDataPath(std::filesystem::path path);
// Game code asks to quit; the program's loop reads it.
void quit();
bool quitRequested();
void resetQuit();

}  // namespace plat::Application
