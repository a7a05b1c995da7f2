#pragma once
// The running application as game code sees it: its version text, its data folder, its
// configuration, quitting and focus. The program (or the headless engine) fills these in at
// start-up.
//
// The start controller hands the server settings to the channel:
//   const plat::AppConfig& config = plat::Application::config();
//   SaveDataC::serverAddress = config.serverUrl;  // "http://HOST:PORT//GetData.php"
//   SaveDataC::chKe = config.accessKey;           // empty when none was found: the server refuses
// and the local file lives in plat::DataFolder(plat::Application::dataPath()) (empty path: none).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// An in-app product the shop sells: its store id, its title ("550 Gold"), the gold it gives and
// its price in hundredths of the store's currency.
struct ProductConfig {
  std::string id;
  std::string title;
  std::int32_t gold = 0;
  std::int64_t price = 0;
};

struct GameServicesConfig {
  // The sign-in service's own debug log.
  bool debugLog = false;
};

// The program's configuration (content/config.json, then the command line). The access key is
// a secret: it is never logged or shown, only handed to the server channel.
struct AppConfig {
  std::string serverUrl;
  std::string accessKey;
  std::string advertGameId;
  std::vector<ProductConfig> products;
  GameServicesConfig gameServices;
};

}  // namespace plat

namespace plat::Application {

const std::string& version();
void setVersion(std::string version);
// The data folder; empty when the run has none, in which case nothing may be written to disk
// (caches stay in memory).
const std::filesystem::path& dataPath();
void setDataPath(std::filesystem::path path);
const AppConfig& config();
void setConfig(AppConfig config);
// Game code asks to quit; the program's loop reads it.
void quit();
bool quitRequested();
void resetQuit();

}  // namespace plat::Application
