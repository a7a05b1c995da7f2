/*
 * Loads the fixture content into a world, reads the mission pictures back from it and hands them
 * to the offers command, to check that a picture's name ends up in the printed offers.
 */
#include "game/mission/mission_images.h"

#include <gtest/gtest.h>

#include <sstream>

#include "apps/sniper/offers_command.h"
#include "platform/content/content.h"

TEST(MissionImages, ComeFromTheContentsMissionImagesFolderAndReachTheOffers) {
  plat::World world;
  plat::Content::load(world, MISSION_FIXTURES);
  MissionTextures images = loadMissionImages();
  // Stops the test here on a wrong count, because the next lines index both entries.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].name, "Day1");
  EXPECT_EQ(images[1].name, "Night1");
  std::ostringstream out, err;
  ASSERT_EQ(runOffersCommand({"--seed", "1", "--count", "20"}, out, err, images), 0) << err.str();
  // Day offers show the day map picture.
  EXPECT_NE(out.str().find(R"("misionMapImage":"Day1")"), std::string::npos) << out.str().substr(0, 400);
}
