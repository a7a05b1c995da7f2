/*
 * Checks static accessors whose values outlive a call: one name writes when given an argument and
 * reads when called without one, whatever its get or set prefix says. Because that state is
 * shared, the test resets it before the first read and again after the writes.
 */
#include "game/profile/static_value.h"

#include <gtest/gtest.h>

TEST(StaticValue, CarriesValuesAndResets) {
  StaticValue::reset();
  EXPECT_EQ(StaticValue::getValoeOfMoney(), 0);
  EXPECT_FALSE(StaticValue::setMissionInfo().has_value());
  EXPECT_FALSE(StaticValue::gameSettings().has_value());

  MisionInfoSc offer;
  offer.ID = 17;
  StaticValue::setMissionInfo(offer);
  StaticValue::getValoeOfMoney(1200);
  // 5000000000 does not fit in 32 bits, so a narrower field would fail the read below.
  StaticValue::setPlayerLevelXp(5000000000);
  GameSettings s;
  s.gameDifficulty = GameSettings::gameDiffic::Hard;
  StaticValue::gameSettings(s);
  StaticValue::BonusBuyed(true);
  StaticValue::GuideZoom(true);
  StaticValue::setDebug(true);
  EXPECT_EQ(StaticValue::setMissionInfo()->ID, 17);
  EXPECT_EQ(StaticValue::getValoeOfMoney(), 1200);
  EXPECT_EQ(StaticValue::setPlayerLevelXp(), 5000000000);
  EXPECT_EQ(StaticValue::gameSettings()->gameDifficulty, GameSettings::gameDiffic::Hard);
  EXPECT_TRUE(StaticValue::BonusBuyed() && StaticValue::GuideZoom() && StaticValue::setDebug());

  StaticValue::reset();
  EXPECT_FALSE(StaticValue::setMissionInfo().has_value());
  EXPECT_EQ(StaticValue::setPlayerLevelXp(), 0);
  EXPECT_FALSE(StaticValue::BonusBuyed());
}
