#pragma once
// Reads the program's configuration: content/config.json, then the command line's overrides,
// then the server's access key from a key file or the environment.
//
// config.json (every field optional, no others allowed):
//   {"serverAddress": "http://HOST:PORT//GetData.php", "keyFile": "server.key",
//    "advertGameId": "...", "products": [{"id": "gold_100", "title": "100 Gold", "gold": 100, "price": 99},
//    ...], "gameServices": {"debugLog": false}}
// A relative keyFile is looked up in the data folder, never in the content folder, so no key
// ships with the game.
//
// The program loads it once; game code reads the result through plat::Application::config()
// (serverUrl, accessKey, advertGameId, products, gameServices), as platform/core/application.h
// shows for the start controller.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/app/device_folder.h"
#include "platform/core/application.h"

namespace plat::app {

// A bad configuration: what() names the file and the field.
class ConfigError : public std::runtime_error {
 public:
  ConfigError(const std::filesystem::path& file, const std::string& field, const std::string& why)
      : std::runtime_error(file.string() + ": " + field + ": " + why) {}
};

struct ConfigSources {
  std::filesystem::path configFile;  // missing file: the defaults
  std::string serverOption;          // --server URL
  std::string keyFileOption;         // --key-file FILE
  std::filesystem::path dataFolder;  // empty: none
};

// The configuration file's fields (the key file's name, not the key).
struct ConfigFile {
  AppConfig config;
  std::string keyFile;
};
ConfigFile readConfigFile(const std::filesystem::path& file);

// The whole configuration. Throws ConfigError for a bad file or a bad --server. A key that
// cannot be found leaves accessKey empty and says why in `keyProblem` (the server then refuses
// the game, which shows its connection-error window).
AppConfig loadAppConfig(const ConfigSources& sources, const Environment& env, std::string& keyProblem);

}  // namespace plat::app
