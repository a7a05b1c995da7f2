/*
 * Pins the data side of an objective: the defaults of a fresh MissionInfo, the texts and the award
 * that follow from its kind, the spelling of target names, and the ranges createMission draws
 * from. The tests either set the public fields by hand and read the texts back, or sample
 * createMission many times and look at the set of results. Expected values are literals, so a
 * changed text, award or range shows up here.
 */
#include "game/mission/mission_info.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"

using K = MissionInfo::missions;

TEST(MissionInfo, Defaults) {
  MissionInfo m;
  EXPECT_EQ(m.missinonsInfo, K::getXPoints);
  EXPECT_EQ(m.nameTarget, TargetsNames::name::Frank_Lee);
  EXPECT_EQ(m.pointsToGet, 0);
  EXPECT_EQ(MissionInfo::missionsToSelectCount, 3);
  EXPECT_EQ(MissionInfo::subMissionsToSelectCount, 8);
  EXPECT_EQ(TargetsNames::targetNamesCount, 5);
}

TEST(MissionInfo, TextsAndAwardsOfEveryKind) {
  // The expected texts carry the values set in the loop below: 85 seconds reads as 01:25, and
  // getXPoints uses its 1370 points as the award too. The {0} and {1} of killAllBodyGuards stay in
  // the returned text unfilled. The last two rows cast 11 and -1 to the kind and expect empty
  // texts and a zero award.
  struct Case {
    K kind;
    const char* longText;
    const char* shortText;
    int award, xp, dificulty;
  } cases[] = {
      {K::killTarget, "Kill Isamu Shiu (with sign above)\n", "Kill Isamu Shiu", 550, 100, 2},
      {K::killAllBodyGuards, "Kill {0} bodyguards (men in black suit)\n", "Kill all bodyguards ({0}/{1})",
       900, 350, 4},
      {K::getXPoints, "Get 1370 points\n", "Get 1370 points", 1370, 150, 13},
      {K::kilInTime, "Kill target in 01:25\n", "Kill target in 01:25", 250, 50, 4},
      {K::BodyGuardHeadShot, "Only head shots\n", "Only head shots", 400, 50, 5},
      {K::BodyGuardNoHeadShot, "No head shots\n", "No head shots", 150, 10, 4},
      {K::targetAtLast, "Kill the target last\n", "Kill the target last", 100, 5, 0},
      {K::killInBullets, "Kill target in 12 bullets or less\n", "Kill target in 12 bullets or less", 250, 40,
       4},
      {K::NoZoom, "Complete the mission without using zoom\n", "Without using zoom", 200, 60, 6},
      {K::NoHoldBreth, "Complete the mission without holding breath\n", "Without holding breath", 150, 15, 6},
      {K::noReload, "Complete the mission without reloading\n", "Without reloading", 200, 55, 6},
      {K(11), "", "", 0, 0, 0},
      {K(-1), "", "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // All the parameters are set whatever the kind, so a text that picked up the wrong one would
    // not match.
    MissionInfo m;
    m.missinonsInfo = c.kind;
    m.nameTarget = TargetsNames::name::Isamu_Shiu;
    m.pointsToGet = 1370;
    m.timeInSec = 85;
    m.bulletReq = 12;
    EXPECT_EQ(m.getMissionInfoInText(), c.longText) << int(c.kind);
    EXPECT_EQ(m.getMissionInfoInTextShort(), c.shortText) << int(c.kind);
    missionAwardAndXp a = m.GetMissionAward();
    EXPECT_EQ(a.award, c.award) << int(c.kind);
    EXPECT_EQ(a.xp, c.xp) << int(c.kind);
    EXPECT_EQ(a.dificulty, c.dificulty) << int(c.kind);
  }
}

TEST(MissionInfo, NamesShowWithBlanks) {
  EXPECT_EQ(TargetsNames::displayName(TargetsNames::name::Sergej_Dolivio), "Sergej Dolivio");
  EXPECT_EQ(TargetsNames::displayName(TargetsNames::name::Men_with_suitcase), "Men with suitcase");
  EXPECT_EQ(TargetsNames::enumName(TargetsNames::name::Bob_Usoru), "Bob_Usoru");
  // A value without a name falls back to its number as text.
  EXPECT_EQ(TargetsNames::enumName(TargetsNames::name(9)), "9");
  EXPECT_EQ(MissionInfo::kindName(K::kilInTime), "kilInTime");
}

TEST(MissionInfo, CreateMissionDrawsOnlyTheKindsParameter) {
  // The fixed seed makes the draws repeatable, and 5000 rounds are plenty for even the largest
  // range, 131 values, to turn up whole.
  plat::Random::seed(7);
  std::set<int> names, points, times, bullets;
  for (int i = 0; i < 5000; ++i) {
    names.insert(int(MissionInfo().createMission(K::killTarget).nameTarget));
    points.insert(MissionInfo().createMission(K::getXPoints).pointsToGet);
    times.insert(MissionInfo().createMission(K::kilInTime).timeInSec);
    bullets.insert(MissionInfo().createMission(K::killInBullets).bulletReq);
  }
  EXPECT_EQ(names, (std::set<int>{1, 2, 3, 4}));  // never none, never Men_with_suitcase
  // Points run from 100 to 1400 in steps of 10, both ends included: 1300 / 10 + 1 = 131 values.
  EXPECT_EQ(points.size(), 131u);
  EXPECT_EQ(*points.begin(), 100);
  EXPECT_EQ(*points.rbegin(), 1400);
  for (int p : points) EXPECT_EQ(p % 10, 0);
  // Whole seconds from 20 to 89 inclusive, which is 70 values; the bullets below run from 7 to 19,
  // which is 13.
  EXPECT_EQ(times.size(), 70u);
  EXPECT_EQ(*times.begin(), 20);
  EXPECT_EQ(*times.rbegin(), 89);
  EXPECT_EQ(bullets.size(), 13u);
  EXPECT_EQ(*bullets.begin(), 7);
  EXPECT_EQ(*bullets.rbegin(), 19);

  // A kind that takes no parameter leaves the other fields at their defaults.
  MissionInfo m = MissionInfo().createMission(K::BodyGuardHeadShot);
  EXPECT_EQ(m.missinonsInfo, K::BodyGuardHeadShot);
  EXPECT_EQ(m.pointsToGet, 0);
  EXPECT_EQ(m.nameTarget, TargetsNames::name::Frank_Lee);
  EXPECT_EQ(m.timeInSec, 0);
  EXPECT_EQ(m.bulletReq, 0);
}
