#pragma once
// Daily-mission progress after a won run that goes home. The runner gathers what the run did
// (WonRunFacts) and hands it to the daily missions, which advance each of their goals whose
// type the facts satisfy (dailyMissionAdvances) and store the goals back for the hub.

#include <cstdint>
#include <functional>
#include <vector>

#include "game/workshop/same_info.h"

// The goal types of the daily missions, numbered as they are stored.
enum class dailyMissionType {
  finsihNumMissions = 0,
  richPoints = 1,
  killNumOfBodyGuards = 2,
  notUseScopeNumOfMissions = 3,
  getHeadShotsNum = 4,
  useNormalBulletsNumMis = 5,
  useFirstGunNumMis = 6,
};

struct WonRunFacts {
  int score = 0;
  int deadBodyGuards = 0;
  bool noZoom = false;  // the runner's no-zoom flag was still set
  int headShots = 0;
  sameInfo::bullet bulletType = sameInfo::bullet::normal;  // the carried rifle's bullet kind
  std::vector<sameInfo::magCopatible> rifleFamilies;       // the carried rifle's compatibility list
};

// Whether a goal of `type` with parameter `missionInfo` counts this run.
bool dailyMissionAdvances(dailyMissionType type, int missionInfo, const WonRunFacts& facts);

// The daily missions of the run receive the facts here; until they are set up, nothing is
// counted.
class DailyMissionProgress {
 public:
  using Receiver = std::function<void(const WonRunFacts&)>;
  static Receiver& receiver() {
    static Receiver r;
    return r;
  }
  static void handOn(const WonRunFacts& facts) {
    if (receiver()) receiver()(facts);
  }
};
