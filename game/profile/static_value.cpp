/*
 * Puts the class-wide values back to their initial zero, false, absent or empty state.
 */
#include "game/profile/static_value.h"

void StaticValue::reset() {
  ernedMoney = 0;
  missionInfo.reset();
  gameSet.reset();
  debug = false;
  playerLevelXp = 0;
  bonusBuyed = false;
  guideZoom = false;
  selectedGun.reset();
  selectedGunInfo.reset();
  dailyMissionInfoStatic.clear();
}
