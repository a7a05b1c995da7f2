/*
 * Keeps the application's settings and quit flag in one static object, created on first use and
 * therefore ready even during static initialisation. quit() stops nothing itself; the flag stays
 * set until resetQuit().
 */
#include "platform/core/application.h"

namespace plat::Application {
namespace {
struct State {
  std::string version = "1.0";
  std::filesystem::path dataPath;
  AppConfig config;
  bool quit = false;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

const std::string& version() { return state().version; }
void setVersion(std::string v) { state().version = std::move(v); }
const std::filesystem::path& dataPath() { return state().dataPath; }
void setDataPath(std::filesystem::path p) { state().dataPath = std::move(p); }
const AppConfig& config() { return state().config; }
void setConfig(AppConfig c) { state().config = std::move(c); }
void quit() { state().quit = true; }
bool quitRequested() { return state().quit; }
void resetQuit() { state().quit = false; }

}  // namespace plat::Application
