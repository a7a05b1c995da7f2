/*
 * Turns a chosen objective kind into a filled-in objective and derives its texts, award and name
 * from that kind. createMission stores the kind and draws the parameter it needs, if it has one;
 * the const methods then read those same fields, so they describe the draw only after it has been
 * made. Each method has its own switch, and a kind missing from one falls through to an empty
 * text, a zero award or a bare number.
 */
#include "game/mission/mission_info.h"

#include "game/profile/time_format.h"
#include "platform/core/random.h"

using K = MissionInfo::missions;

// Only the field that the chosen kind uses is drawn. The others keep what they held before, which
// does no harm because the texts and the award read just the field of the current kind. The object
// itself is returned so that calls can be chained.
MissionInfo& MissionInfo::createMission(missions selectedMission) {
  missinonsInfo = selectedMission;
  switch (selectedMission) {
    case K::killTarget:
      // The exclusive bound is the name count, so Men_with_suitcase is never asked for.
      nameTarget = TargetsNames::name(plat::Random::rangeExclusive(1, TargetsNames::targetNamesCount));
      break;
    case K::getXPoints:
      // Both ends of range are included, so this gives 100 to 1400 in steps of 10.
      pointsToGet = 10 * plat::Random::range(10, 140);
      break;
    case K::kilInTime:
      timeInSec = plat::Random::range(20, 89);
      break;
    case K::killInBullets:
      bulletReq = plat::Random::range(7, 19);
      break;
    default:
      break;
  }
  return *this;
}

// The text is built from the fields at each call: pointsToGet 730 gives "Get 730 points" and a
// line break. The bodyguard line keeps its "{0}" in the result, so the caller has to fill it in.
std::string MissionInfo::getMissionInfoInText() const {
  switch (missinonsInfo) {
    case K::killTarget:
      return "Kill " + TargetsNames::displayName(nameTarget) + " (with sign above)\n";
    case K::killAllBodyGuards:
      return "Kill {0} bodyguards (men in black suit)\n";
    case K::getXPoints:
      return "Get " + std::to_string(pointsToGet) + " points\n";
    case K::kilInTime:
      return "Kill target in " + TimeFormat::calculateTimeToClockStr(timeInSec) + "\n";
    case K::BodyGuardHeadShot:
      return "Only head shots\n";
    case K::BodyGuardNoHeadShot:
      return "No head shots\n";
    case K::targetAtLast:
      return "Kill the target last\n";
    case K::killInBullets:
      return "Kill target in " + std::to_string(bulletReq) + " bullets or less\n";
    case K::NoZoom:
      return "Complete the mission without using zoom\n";
    case K::NoHoldBreth:
      return "Complete the mission without holding breath\n";
    case K::noReload:
      return "Complete the mission without reloading\n";
  }
  return "";
}

// Reads the same fields as the board text, but the bodyguard line has two places to fill here
// instead of one, so the two texts need different arguments.
std::string MissionInfo::getMissionInfoInTextShort() const {
  switch (missinonsInfo) {
    case K::killTarget:
      return "Kill " + TargetsNames::displayName(nameTarget);
    case K::killAllBodyGuards:
      return "Kill all bodyguards ({0}/{1})";
    case K::getXPoints:
      return "Get " + std::to_string(pointsToGet) + " points";
    case K::kilInTime:
      return "Kill target in " + TimeFormat::calculateTimeToClockStr(timeInSec);
    case K::BodyGuardHeadShot:
      return "Only head shots";
    case K::BodyGuardNoHeadShot:
      return "No head shots";
    case K::targetAtLast:
      return "Kill the target last";
    case K::killInBullets:
      return "Kill target in " + std::to_string(bulletReq) + " bullets or less";
    case K::NoZoom:
      return "Without using zoom";
    case K::NoHoldBreth:
      return "Without holding breath";
    case K::noReload:
      return "Without reloading";
  }
  return "";
}

// Only getXPoints depends on its drawn parameter: 730 points give {730, 150, 7}, the division
// dropping the remainder. The other awards are fixed, so an object with nothing but its kind set
// is enough to ask for them; kindDificulty in offer_combinations.cpp relies on that.
missionAwardAndXp MissionInfo::GetMissionAward() const {
  switch (missinonsInfo) {
    case K::killTarget:
      return {550, 100, 2};
    case K::killAllBodyGuards:
      return {900, 350, 4};
    case K::getXPoints:
      return {pointsToGet, 150, pointsToGet / 100};
    case K::kilInTime:
      return {250, 50, 4};
    case K::BodyGuardHeadShot:
      return {400, 50, 5};
    case K::BodyGuardNoHeadShot:
      return {150, 10, 4};
    case K::targetAtLast:
      return {100, 5, 0};
    case K::killInBullets:
      return {250, 40, 4};
    case K::NoZoom:
      return {200, 60, 6};
    case K::NoHoldBreth:
      return {150, 15, 6};
    case K::noReload:
      return {200, 55, 6};
  }
  return {0, 0, 0};
}

std::string MissionInfo::kindName(missions kind) {
  switch (kind) {
    case K::killTarget:
      return "killTarget";
    case K::killAllBodyGuards:
      return "killAllBodyGuards";
    case K::getXPoints:
      return "getXPoints";
    case K::kilInTime:
      return "kilInTime";
    case K::BodyGuardHeadShot:
      return "BodyGuardHeadShot";
    case K::BodyGuardNoHeadShot:
      return "BodyGuardNoHeadShot";
    case K::targetAtLast:
      return "targetAtLast";
    case K::killInBullets:
      return "killInBullets";
    case K::NoZoom:
      return "NoZoom";
    case K::NoHoldBreth:
      return "NoHoldBreth";
    case K::noReload:
      return "noReload";
  }
  return std::to_string(int(kind));
}
