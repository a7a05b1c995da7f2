/*
 * Checks the lookups between scene values and scene names in both directions. A value with no
 * scene gives an empty name, while a name that matches none gives Mountain.
 */
#include "game/mission/sceans_name.h"

#include <gtest/gtest.h>

using SceansName::sceanNameE;

TEST(SceansName, ValueNamesAreTheSceneNames) {
  EXPECT_EQ(SceansName::sceneName(sceanNameE::Mountain), "Mountain");
  EXPECT_EQ(SceansName::sceneName(sceanNameE::MainGarage), "MainGarage");
  EXPECT_EQ(SceansName::sceneName(sceanNameE::Port), "Port");
  EXPECT_EQ(SceansName::sceneName(static_cast<sceanNameE>(7)), "");
}

TEST(SceansName, FindsASceneByItsExactName) {
  EXPECT_EQ(SceansName::findSceanName("Port"), sceanNameE::Port);
  EXPECT_EQ(SceansName::findSceanName("MainGarage"), sceanNameE::MainGarage);
  EXPECT_EQ(SceansName::findSceanName("StartScean"), sceanNameE::StartScean);
  // Case and trailing spaces count. The fallback is itself a real scene, so a caller cannot tell a
  // miss from a match.
  for (const char* other : {"DesartMap", "port", "Port ", ""})
    EXPECT_EQ(SceansName::findSceanName(other), sceanNameE::Mountain) << other;
}
