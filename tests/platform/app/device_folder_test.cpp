/*
 * These tests cover where the game's data folder lies on the device and how it is made ready.
 * deviceDataFolder works out a path from environment variables alone; prepareDataFolder then
 * creates a folder, strictly for one named by the user and with all its parents for the device's
 * own.
 */
#include "platform/app/device_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

namespace plat::app {
namespace {

namespace fs = std::filesystem;

TEST(DeviceDataFolder, ComesFromXdgDataHomeThenHome) {
  struct Case {
    std::map<std::string, std::string> env;
    std::optional<fs::path> folder;
  };
  // A relative or empty XDG_DATA_HOME is passed over as if unset and HOME is used; a relative HOME
  // gives no folder at all, so data never lands under the current directory.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, fs::path("/x/data/sniper")},
      {{{"HOME", "/home/p"}}, fs::path("/home/p/.local/share/sniper")},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, fs::path("/home/p/.local/share/sniper")},
      {{{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/p"}}, fs::path("/home/p/.local/share/sniper")},
      {{{"HOME", "relative"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    Environment env = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(deviceDataFolder(env), c.folder);
  }
}

TEST(PrepareDataFolder, ANamedFolderAddsOnlyItsLastPart) {
  fs::path base = fs::temp_directory_path() / ("sniper-prepare-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  std::string error;
  EXPECT_TRUE(prepareDataFolder(base / "one", true, error)) << error;
  EXPECT_TRUE(prepareDataFolder(base / "one", true, error));  // already there
  // The trailing slash leaves an empty last path component, which must not make "two" look like a
  // missing parent.
  EXPECT_TRUE(prepareDataFolder(base / "two/", true, error)) << error;
  // The parent "a" is missing, which usually means a mistyped path: the call fails, names the
  // parent and creates nothing.
  EXPECT_FALSE(prepareDataFolder(base / "a" / "b", true, error));
  EXPECT_EQ(error, "the folder " + (base / "a").string() + " does not exist");
  EXPECT_FALSE(fs::exists(base / "a"));
  // The device's own folder is made with its parents.
  EXPECT_TRUE(prepareDataFolder(base / "c" / "d", false, error)) << error;
  EXPECT_TRUE(fs::is_directory(base / "c" / "d"));
  fs::remove_all(base);
}

}  // namespace
}  // namespace plat::app
