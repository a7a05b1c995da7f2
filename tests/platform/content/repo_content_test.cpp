// Every file the game ships under content/ loads and every scene builds. The folder may be
// missing or hold no content yet; other folders in it (the driver's scripts) are not content.

#include <gtest/gtest.h>

#include "platform/content/content.h"

using namespace plat;

TEST(RepoContent, EveryShippedFileLoads) {
  World world;
  Content& content = Content::load(world, SNIPER_REPO_CONTENT);
  content.checkScenes();
  for (const std::string& name : content.sceneNames()) EXPECT_TRUE(world.hasSceneSource(name)) << name;
  if (std::filesystem::exists(std::filesystem::path(SNIPER_REPO_CONTENT) / "config.json")) {
    EXPECT_TRUE(content.config().contains("serverAddress"));
  }
}

TEST(RepoContent, AMissingFolderIsEmptyContent) {
  World world;
  Content& content = Content::load(world, std::filesystem::path(SNIPER_CONTENT_FIXTURES) / "no-such-folder");
  EXPECT_TRUE(content.sceneNames().empty());
  EXPECT_TRUE(content.templateNames().empty());
  EXPECT_TRUE(content.config().empty());
}
