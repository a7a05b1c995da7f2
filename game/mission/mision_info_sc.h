#pragma once
// One mission offer as the board lists it: rewards, day or night, bodyguards on the map, pictures,
// a title and one to three objectives (main objectives first, then at most one extra).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/mission/mission_info.h"
#include "game/mission/mission_picture.h"

class MisionInfoSc {
 public:
  struct returnSelectedMissionPriorety {
    std::int32_t selectedMissionNum = -1;  // index into missions; -1 = none
    // killTarget, killAllBodyGuards or getXPoints; noReload (10) when the offer has no objective.
    MissionInfo::missions missionToDo = MissionInfo::missions::noReload;
  };

  std::int32_t ID = 0;
  std::string title;
  std::optional<MissionPicture> misionImage;
  std::optional<MissionPicture> misionMapImage;
  std::int32_t money = 0;
  std::int32_t missionDefeculty = 0;  // the generator leaves it 0
  bool finisfed = false;
  std::int64_t getXp = 0;
  std::int32_t mainMissionCount = 0;
  bool DayOrNight = true;  // true = day
  std::string missionTime;
  std::int32_t BodyGuardsOnMap = 10;
  std::vector<MissionInfo> missions;

  // Sums of award, xp and difficulty over every objective.
  missionAwardAndXp GetMissionAward() const;
  // The leading objective: the first killTarget, else the first killAllBodyGuards, else the first
  // getXPoints; (-1, 10) for an offer without objectives.
  returnSelectedMissionPriorety GetMissionSelectedPrior() const;
  // title = the long text of the leading objective (empty when there is none).
  void GetTitle();
  // misionImage = the texture named after the leading objective ("Bob_Usoru", "Map" or
  // "HouseMap"), else the first named "Sign", else none.
  void GetMissionImage(const MissionTextures& missionImages);
  // missionTime, and misionMapImage = the first texture whose name contains "Day" (day offers) or
  // "Night" (night offers).
  void getMissionImageMapDayNight(const MissionTextures& missionImages);
  std::string getMissionTime() const { return DayOrNight ? "13:00" : "01:00"; }
};
