/*
 * Builds one AppConfig from a JSON file, command-line overrides and an environment lookup.
 * readConfigFile passes the values through a Reader, which throws ConfigError naming the file and
 * the field, so a wrong type or an unknown name stops the load. loadAppConfig calls it first, lays
 * the server option over the result, then settles on one source for the access key. Trouble with
 * the key is reported through keyProblem instead of an exception.
 */
#include "platform/app/app_config.h"

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace plat::app {
namespace {

using Json = nlohmann::json;
// The double slash is part of the match: an address ending in a single slash and GetData.php is
// refused.
constexpr std::string_view kEndpoint = "//GetData.php";

bool isServerUrl(std::string_view url) {
  return (url.starts_with("http://") || url.starts_with("https://")) && url.ends_with(kEndpoint);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  // With the error_code overload a missing path or a folder gives nullopt instead of an exception.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  // An empty file gives "" here, not nullopt: readConfigFile then reports invalid JSON, while a
  // missing file means the defaults.
  s << in.rdbuf();
  return s.str();
}

// The key file holds the key on one line; a final line feed or blanks are not part of it.
std::string trimmed(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

class Reader {
 public:
  explicit Reader(std::filesystem::path file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& field, const std::string& why) const {
    throw ConfigError(file_, field, why);
  }
  std::string text(const Json& j, const std::string& field) const {
    if (!j.is_string()) fail(field, "expected text");
    return j.get<std::string>();
  }
  bool flag(const Json& j, const std::string& field) const {
    if (!j.is_boolean()) fail(field, "expected true or false");
    return j.get<bool>();
  }
  std::int64_t whole(const Json& j, const std::string& field, std::int64_t min, std::int64_t max) const {
    // 99.0 is stored as a floating-point number, so it is refused even though its value is whole.
    if (!j.is_number_integer()) fail(field, "expected a whole number");
    auto n = j.get<std::int64_t>();
    if (n < min || n > max)
      fail(field, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return n;
  }
  void object(const Json& j, const std::string& field) const {
    if (!j.is_object()) fail(field.empty() ? "(top level)" : field, "expected an object");
  }

 private:
  std::filesystem::path file_;
};

}  // namespace

ConfigFile readConfigFile(const std::filesystem::path& file) {
  ConfigFile out;
  auto body = readWholeFile(file);
  if (!body) return out;
  Reader r(file);
  // The false turns parse exceptions off; bad text comes back as a discarded value, which is then
  // reported as a ConfigError like other faults.
  Json j = Json::parse(*body, nullptr, false);
  if (j.is_discarded()) r.fail("(top level)", "not valid JSON");
  r.object(j, "");
  // The default JSON type keeps keys sorted, so with several faults the one reported is the first
  // by name, not by place in the file.
  for (auto& [key, value] : j.items()) {
    if (key == "serverAddress") {
      out.config.serverUrl = r.text(value, key);
      if (!isServerUrl(out.config.serverUrl))
        r.fail(key, "expected an http:// or https:// address ending in \"//GetData.php\"");
    } else if (key == "keyFile") {
      out.keyFile = r.text(value, key);
    } else if (key == "advertGameId") {
      out.config.advertGameId = r.text(value, key);
    } else if (key == "products") {
      if (!value.is_array()) r.fail(key, "expected a list");
      for (std::size_t i = 0; i < value.size(); ++i) {
        // The prefix that places a fault in the list: a bad gold in the second product is reported
        // as products[1].gold.
        std::string at = key + "[" + std::to_string(i) + "]";
        r.object(value[i], at);
        // gold and price may be left out and then keep ProductConfig's defaults. The range check
        // on gold runs before its cast to 32 bits, so the cast cannot overflow.
        ProductConfig p;
        for (auto& [f, v] : value[i].items()) {
          if (f == "id")
            p.id = r.text(v, at + ".id");
          else if (f == "title")
            p.title = r.text(v, at + ".title");
          else if (f == "gold")
            p.gold = std::int32_t(r.whole(v, at + ".gold", 1, INT32_MAX));
          else if (f == "price")
            p.price = r.whole(v, at + ".price", 0, INT32_MAX);
          else
            r.fail(at + "." + f, "unknown field");
        }
        // An id or title given as "" counts as missing too.
        if (p.id.empty()) r.fail(at + ".id", "missing");
        if (p.title.empty()) r.fail(at + ".title", "missing");
        out.config.products.push_back(std::move(p));
      }
    } else if (key == "gameServices") {
      r.object(value, key);
      for (auto& [f, v] : value.items()) {
        if (f == "debugLog")
          out.config.gameServices.debugLog = r.flag(v, key + ".debugLog");
        else
          r.fail(key + "." + f, "unknown field");
      }
    } else {
      r.fail(key, "unknown field");
    }
  }
  return out;
}

AppConfig loadAppConfig(const ConfigSources& sources, const Environment& env, std::string& keyProblem) {
  // The last check of this function relies on an empty keyProblem meaning no trouble, so text from
  // an earlier call must not survive.
  keyProblem.clear();
  ConfigFile file = readConfigFile(sources.configFile);
  // Only the config member is moved out; file.keyFile is still read further down.
  AppConfig config = std::move(file.config);
  if (!sources.serverOption.empty()) {
    if (!isServerUrl(sources.serverOption))
      throw ConfigError("--server", "URL",
                        "expected an http:// or https:// address ending in \"//GetData.php\"");
    config.serverUrl = sources.serverOption;
  }
  // The key: the file named on the command line, else the environment, else the configured key
  // file in the data folder.
  if (!sources.keyFileOption.empty()) {
    // A key file named on the command line is final: if it cannot be read, the environment and the
    // configured file are not tried.
    if (auto key = readWholeFile(sources.keyFileOption))
      config.accessKey = trimmed(*key);
    else
      keyProblem = "cannot read the key file " + sources.keyFileOption;
  } else if (auto key = env("SNIPER_SERVER_KEY"); key && !trimmed(*key).empty()) {
    // A variable holding only blanks does not reach this branch; it counts as not set, and the
    // configured key file gets its turn.
    config.accessKey = trimmed(*key);
  } else if (!file.keyFile.empty()) {
    std::filesystem::path path(file.keyFile);
    // "server.key" becomes dataFolder/server.key. Without a data folder the path is left empty, so
    // nothing is read from the working folder and the problem names the file as configured.
    if (path.is_relative())
      path = sources.dataFolder.empty() ? std::filesystem::path() : sources.dataFolder / path;
    if (auto k = path.empty() ? std::nullopt : readWholeFile(path))
      config.accessKey = trimmed(*k);
    else
      keyProblem = "no key file " + (path.empty() ? file.keyFile : path.string());
  } else {
    keyProblem = "no key file named and SNIPER_SERVER_KEY is not set";
  }
  // Reached with no problem yet when a key file was read but held nothing except blanks; a reason
  // set above is kept.
  if (keyProblem.empty() && config.accessKey.empty()) keyProblem = "the access key is empty";
  return config;
}

}  // namespace plat::app
