#pragma once
// One daily goal: a kind of won mission to count, how many, the reward and whether it was paid.
// Its text form is seven decimal integers joined by ","; a set of goals joins them by ";".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/mission/daily_mission_progress.h"

class DailyMissionsCretor {
 public:
  using MissionsType = dailyMissionType;
  enum class Awards { money = 0, gold = 1, xp = 2 };

  MissionsType missionsType = MissionsType::finsihNumMissions;
  Awards awards = Awards::money;
  std::int32_t missionsToFinishNum = 0;
  std::int32_t missionsToFinishAchvedNum = 0;
  std::int32_t awardNum = 0;
  std::int32_t missionInfo = 0;  // the type's parameter; 0 for the types without one
  std::int32_t awardGiven = 0;   // 1 once paid
  std::string title;
  std::int32_t missionAwaleble = 7;
  std::int32_t awardsAwaleble = 3;

  DailyMissionsCretor() = default;
  DailyMissionsCretor(MissionsType type, Awards award) : missionsType(type), awards(award) {}

  // Draws a goal of type missionNum: the target 1 to 3, the award kind and amount, and the title
  // (with its parameter for the types that have one).
  DailyMissionsCretor& cretatMission(int missionNum);
  // The goal of one text piece; nothing when the piece is not seven integers or names a type or
  // award kind the game does not have (a damaged local file adds no goal).
  static std::optional<DailyMissionsCretor> SetMission(std::string_view text);
  bool MissionFinish() const { return missionsToFinishAchvedNum == missionsToFinishNum; }
  // The title with "{0}" replaced by the parameter.
  std::string shownTitle() const;
  // "progress/target", and progress / target (0 for a target of 0 or less) for a bar.
  std::string progressText() const {
    return std::to_string(missionsToFinishAchvedNum) + "/" + std::to_string(missionsToFinishNum);
  }
  float progressFill() const {
    return missionsToFinishNum > 0 ? float(missionsToFinishAchvedNum) / float(missionsToFinishNum) : 0.f;
  }
  std::string sToSaveMission() const;
  // The title of the type; draws the parameter first when the type has one and it is still 0.
  void setTitle();
};

std::string sMissionsInfoToSave(const std::vector<DailyMissionsCretor>& missions);
