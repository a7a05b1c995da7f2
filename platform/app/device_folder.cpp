/*
 * Picks the data folder from an environment lookup passed in, and creates a folder on request.
 * deviceDataFolder only builds a path; prepareDataFolder does the work on disk.
 */
#include "platform/app/device_folder.h"

#include <cstdlib>

namespace plat::app {

Environment processEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    if (const char* v = std::getenv(name)) return std::string(v);
    return std::nullopt;
  };
}

std::optional<std::filesystem::path> deviceDataFolder(const Environment& env) {
  // An empty value is not absolute either, so it falls through to HOME.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / "sniper";
  if (auto home = env("HOME"); home && std::filesystem::path(*home).is_absolute())
    return std::filesystem::path(*home) / ".local" / "share" / "sniper";
  return std::nullopt;
}

bool prepareDataFolder(const std::filesystem::path& folder, bool onlyLastPart, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // symlink_status does not follow links, so a link to nowhere is refused here.
  if (fs::exists(fs::symlink_status(folder, ec))) {
    error = folder.string() + " is not a folder";
    return false;
  }
  fs::path parent = folder.lexically_normal().parent_path();
  // With a trailing slash, "a/b/" has an empty last part and parent "a/b"; a second step up gives
  // the real parent "a".
  if (folder.lexically_normal().filename().empty()) parent = parent.parent_path();
  if (onlyLastPart && !parent.empty() && !fs::is_directory(parent, ec)) {
    error = "the folder " + parent.string() + " does not exist";
    return false;
  }
  if (onlyLastPart)
    fs::create_directory(folder, ec);
  else
    fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    error = "cannot create " + folder.string() + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

}  // namespace plat::app
