/*
 * Derives what the board shows of an offer from its objectives. One scan picks the leading
 * objective, and both the title and the main picture follow from it; the map picture depends on
 * DayOrNight alone.
 */
#include "game/mission/mision_info_sc.h"

using K = MissionInfo::missions;

missionAwardAndXp MisionInfoSc::GetMissionAward() const {
  missionAwardAndXp sum(0, 0, 0);
  for (const auto& m : missions) {
    missionAwardAndXp a = m.GetMissionAward();
    sum.award += a.award;
    sum.xp += a.xp;
    sum.dificulty += a.dificulty;
  }
  return sum;
}

MisionInfoSc::returnSelectedMissionPriorety MisionInfoSc::GetMissionSelectedPrior() const {
  // Lower is stronger: 100 means no main kind yet, 3 an XP objective, 2 the bodyguards, and a
  // target returns at once. For XP followed by bodyguards, priority goes 100, 3, 2 and the result
  // is index 1.
  int priority = 100;
  K kind = K::noReload;
  int index = -1;
  for (int i = 0; i < int(missions.size()); ++i) {
    K m = missions[std::size_t(i)].missinonsInfo;
    if (m == K::killTarget && priority >= 2) return {i, K::killTarget};
    if (m == K::killAllBodyGuards && priority >= 3) {
      priority = 2;
      kind = K::killAllBodyGuards;
      index = i;
    } else if (m == K::getXPoints && priority >= 4 && kind == K::noReload) {
      priority = 3;
      kind = K::getXPoints;
      index = i;
    } else if (priority == 100) {
      // No main kind seen yet: fall back to this one (generated offers always begin with a main one).
      kind = K::getXPoints;
      // priority stays at 100 here, so a later target or bodyguard objective still takes the lead.
      index = i;
    }
  }
  return {index, kind};
}

void MisionInfoSc::GetTitle() {
  auto lead = GetMissionSelectedPrior();
  // Index -1 marks an offer without objectives and must not be used to index missions.
  title = lead.selectedMissionNum < 0 ? std::string()
                                      : missions[std::size_t(lead.selectedMissionNum)].getMissionInfoInText();
}

namespace {
std::optional<MissionPicture> pictureOf(const MissionTextures& textures, int index) {
  MissionPicture p;
  p.name = textures[std::size_t(index)].name;
  p.textureIndex = index;
  return p;
}
}  // namespace

void MisionInfoSc::GetMissionImage(const MissionTextures& missionImages) {
  auto lead = GetMissionSelectedPrior();
  std::string wanted;
  if (lead.missionToDo == K::killTarget)
    wanted = TargetsNames::enumName(missions[std::size_t(lead.selectedMissionNum)].nameTarget);
  else if (lead.missionToDo == K::killAllBodyGuards)
    wanted = "Map";
  else
    wanted = "HouseMap";
  // The whole list is searched for the wanted name before "Sign" is tried, so a "Sign" standing
  // earlier in the list doesn't win over it.
  for (const std::string& name : {wanted, std::string("Sign")}) {
    for (int i = 0; i < int(missionImages.size()); ++i) {
      if (missionImages[std::size_t(i)].name == name) {
        misionImage = pictureOf(missionImages, i);
        return;
      }
    }
  }
}

void MisionInfoSc::getMissionImageMapDayNight(const MissionTextures& missionImages) {
  // Set before the search, so the time is right even when no texture matches.
  missionTime = getMissionTime();
  const char* part = DayOrNight ? "Day" : "Night";
  for (int i = 0; i < int(missionImages.size()); ++i) {
    if (missionImages[std::size_t(i)].name.find(part) != std::string::npos) {
      misionMapImage = pictureOf(missionImages, i);
      return;
    }
  }
}
