#pragma once
// One objective of a mission offer: its kind and the parameter the kind uses.

#include <cstdint>
#include <string>

#include "game/mission/mission_award_and_xp.h"
#include "game/targets/ports/targets_names.h"

class MissionInfo {
 public:
  // Kinds 0-2 are drawn as main objectives, 3-7 as the extra one; 8-10 are never drawn but the
  // runner and the texts understand them.
  enum class missions {
    killTarget = 0,
    killAllBodyGuards = 1,
    getXPoints = 2,
    kilInTime = 3,
    BodyGuardHeadShot = 4,
    BodyGuardNoHeadShot = 5,
    targetAtLast = 6,
    killInBullets = 7,
    NoZoom = 8,
    NoHoldBreth = 9,
    noReload = 10,
  };
  static constexpr int missionsToSelectCount = 3;     // main kinds are 0 to 2
  static constexpr int subMissionsToSelectCount = 8;  // sub kinds are 3 to 7 (exclusive bound)

  missions missinonsInfo = missions::getXPoints;
  std::int32_t pointsToGet = 0;
  TargetsNames::name nameTarget = TargetsNames::name::Frank_Lee;
  std::int32_t timeInSec = 0;
  std::int32_t bulletReq = 0;

  // Sets the kind and draws its parameter from the shared random source.
  MissionInfo& createMission(missions selectedMission);

  // The board's text, ending in a line break; "{0}" stands for the offer's bodyguard count.
  std::string getMissionInfoInText() const;
  // The mission's check-box text; "{0}" is the bodyguards killed, "{1}" those on the map.
  std::string getMissionInfoInTextShort() const;
  missionAwardAndXp GetMissionAward() const;

  // The kind's enumerator text ("killTarget"); a value outside the list gives its number.
  static std::string kindName(missions kind);
};
