// The shipped content folder at the engine level: its configuration file. Loading every shipped
// file and building every scene needs the game's component types, so that check lives with the
// game's tests (tests/game/content).

#include <gtest/gtest.h>

#include "platform/content/content.h"

using namespace plat;

TEST(RepoContent, ConfigNamesTheServer) {
  std::filesystem::path file = std::filesystem::path(SNIPER_REPO_CONTENT) / "config.json";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no config.json";
  Json config = readContentJson(file, "config.json");
  EXPECT_TRUE(config.contains("serverAddress"));
}

TEST(RepoContent, AMissingFolderIsEmptyContent) {
  World world;
  Content& content = Content::load(world, std::filesystem::path(SNIPER_CONTENT_FIXTURES) / "no-such-folder");
  EXPECT_TRUE(content.sceneNames().empty());
  EXPECT_TRUE(content.templateNames().empty());
  EXPECT_TRUE(content.config().empty());
}
