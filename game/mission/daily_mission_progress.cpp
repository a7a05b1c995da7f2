/*
 * Decides whether a won run counts towards one daily goal by testing the run's facts against the
 * goal's type.
 */
#include "game/mission/daily_mission_progress.h"

#include <algorithm>

// Only the score, bodyguard and headshot goals read missionInfo, as a minimum that counts when
// just reached; the others ignore it.
bool dailyMissionAdvances(dailyMissionType type, int missionInfo, const WonRunFacts& f) {
  switch (type) {
    case dailyMissionType::finsihNumMissions:
      return true;
    case dailyMissionType::richPoints:
      return f.score >= missionInfo;
    case dailyMissionType::killNumOfBodyGuards:
      return f.deadBodyGuards >= missionInfo;
    case dailyMissionType::notUseScopeNumOfMissions:
      return f.noZoom;
    case dailyMissionType::getHeadShotsNum:
      return f.headShots >= missionInfo;
    case dailyMissionType::useNormalBulletsNumMis:
      return f.bulletType == sameInfo::bullet::normal;
    case dailyMissionType::useFirstGunNumMis:
      return std::find(f.rifleFamilies.begin(), f.rifleFamilies.end(), sameInfo::magCopatible::BoltRifle) !=
             f.rifleFamilies.end();
  }
  // A stored number outside the enum ends here and does not advance.
  return false;
}
