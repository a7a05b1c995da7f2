/*
 * Checks how an offer sums itself up from its list of objectives: which one leads, what it pays,
 * and which title, picture and time of day it shows. The tests build offers from a plain list of
 * kinds, call one of the offer's methods and read the result or the fields it filled in. Tables of
 * cases cover the order of the kinds, since the leading objective depends on both kind and
 * position.
 */
#include "game/mission/mision_info_sc.h"

#include <gtest/gtest.h>

using K = MissionInfo::missions;

namespace {
// Every objective gets the same target name and 400 points whatever its kind, so a test can
// reorder kinds without setting up details. The order of the list is kept, which the index checks
// rely on.
MisionInfoSc offerOf(std::initializer_list<K> kinds) {
  MisionInfoSc o;
  for (K k : kinds) {
    MissionInfo m;
    m.missinonsInfo = k;
    m.nameTarget = TargetsNames::name::Bob_Usoru;
    m.pointsToGet = 400;
    o.missions.push_back(m);
  }
  return o;
}
}  // namespace

TEST(MisionInfoSc, Defaults) {
  MisionInfoSc o;
  EXPECT_TRUE(o.DayOrNight);
  EXPECT_EQ(o.BodyGuardsOnMap, 10);
  EXPECT_FALSE(o.finisfed);
  EXPECT_EQ(o.getXp, 0);
  EXPECT_EQ(o.missionTime, "");
  EXPECT_FALSE(o.misionImage.has_value());
}

TEST(MisionInfoSc, LeadingObjective) {
  // An empty offer gives index -1 with noReload as its kind. Otherwise killTarget beats
  // killAllBodyGuards, which beats getXPoints, wherever they stand. In the fallback case the index
  // points at NoZoom, yet the kind is reported as getXPoints.
  struct Case {
    std::initializer_list<K> kinds;
    int index;
    K kind;
  } cases[] = {
      {{}, -1, K::noReload},
      {{K::getXPoints, K::killAllBodyGuards, K::killTarget}, 2, K::killTarget},
      {{K::getXPoints, K::killAllBodyGuards}, 1, K::killAllBodyGuards},
      {{K::killAllBodyGuards, K::getXPoints, K::kilInTime}, 0, K::killAllBodyGuards},
      {{K::getXPoints, K::targetAtLast}, 0, K::getXPoints},
      {{K::killTarget, K::killTarget}, 0, K::killTarget},
      // No main kind at all: the last objective is taken as a fallback.
      {{K::kilInTime, K::NoZoom}, 1, K::getXPoints},
      {{K::kilInTime, K::getXPoints}, 1, K::getXPoints},
  };
  for (const auto& c : cases) {
    auto lead = offerOf(c.kinds).GetMissionSelectedPrior();
    EXPECT_EQ(lead.selectedMissionNum, c.index) << c.kinds.size();
    EXPECT_EQ(lead.missionToDo, c.kind) << c.kinds.size();
  }
}

TEST(MisionInfoSc, AwardsSumAndTitleIsTheLeadingText) {
  MisionInfoSc o = offerOf({K::getXPoints, K::killTarget, K::BodyGuardHeadShot});
  missionAwardAndXp a = o.GetMissionAward();
  // Each sum has one term for each of the three objectives, giving 1350 money, 300 XP and
  // difficulty 11.
  EXPECT_EQ(a.award, 400 + 550 + 400);
  EXPECT_EQ(a.xp, 150 + 100 + 50);
  EXPECT_EQ(a.dificulty, 4 + 2 + 5);
  o.GetTitle();
  EXPECT_EQ(o.title, "Kill Bob Usoru (with sign above)\n");

  // A title left from before must be cleared, not kept, when there is no objective to describe.
  MisionInfoSc empty;
  empty.title = "old";
  empty.GetTitle();
  EXPECT_EQ(empty.title, "");
  EXPECT_EQ(empty.GetMissionAward().award, 0);
}

TEST(MisionInfoSc, Pictures) {
  // MountainNight stands before MountainDay, so code that took the first map picture it met would
  // fail the day check below.
  MissionTextures textures = {{"Sign"},      {"MountainNight"}, {"Map"},
                              {"Bob_Usoru"}, {"MountainDay"},   {"HouseMap"}};
  struct Case {
    std::initializer_list<K> kinds;
    const char* picture;
  } cases[] = {
      {{K::killTarget}, "Bob_Usoru"},
      {{K::killAllBodyGuards, K::getXPoints}, "Map"},
      {{K::getXPoints}, "HouseMap"},
  };
  for (const auto& c : cases) {
    MisionInfoSc o = offerOf(c.kinds);
    o.GetMissionImage(textures);
    ASSERT_TRUE(o.misionImage.has_value());
    EXPECT_EQ(o.misionImage->name, c.picture);
    // The stored index must lead back to the same texture, not just carry the right name.
    EXPECT_EQ(textures[std::size_t(o.misionImage->textureIndex)].name, c.picture);
    EXPECT_FLOAT_EQ(o.misionImage->pivotX, 0.5f);
  }

  // Without a picture for the target the Sign texture is used, and without Sign the image stays
  // unset.
  MissionTextures onlySign = {{"Other"}, {"Sign"}};
  MisionInfoSc o = offerOf({K::killTarget});
  o.GetMissionImage(onlySign);
  ASSERT_TRUE(o.misionImage.has_value());
  EXPECT_EQ(o.misionImage->name, "Sign");
  MisionInfoSc none = offerOf({K::killTarget});
  none.GetMissionImage({{"Other"}});
  EXPECT_FALSE(none.misionImage.has_value());

  MisionInfoSc day = offerOf({K::getXPoints});
  day.getMissionImageMapDayNight(textures);
  EXPECT_EQ(day.missionTime, "13:00");
  EXPECT_EQ(day.misionMapImage->name, "MountainDay");
  MisionInfoSc night = offerOf({K::getXPoints});
  night.DayOrNight = false;
  night.getMissionImageMapDayNight(textures);
  EXPECT_EQ(night.missionTime, "01:00");
  EXPECT_EQ(night.getMissionTime(), "01:00");
  EXPECT_EQ(night.misionMapImage->name, "MountainNight");
  // With no textures the time of day is still filled in, so it does not depend on finding a
  // picture.
  MisionInfoSc bare = offerOf({K::getXPoints});
  bare.getMissionImageMapDayNight({});
  EXPECT_EQ(bare.missionTime, "13:00");
  EXPECT_FALSE(bare.misionMapImage.has_value());
}
