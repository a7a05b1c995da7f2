/*
 * Draws daily goals at random and converts them to and from their saved text. Both ways of making
 * a goal finish through setTitle, which takes the wording from the type table and supplies a
 * missing parameter.
 */
#include "game/hub/daily_missions_cretor.h"

#include "game/profile/text_fields.h"
#include "platform/core/random.h"

namespace {

struct TypeRow {
  const char* title;
  int infoMin, infoMax;  // 0, 0: no parameter
};
// Indexed by the number of the type, so the rows must keep the order of dailyMissionType.
constexpr TypeRow kTypes[] = {
    {"Complete missions", 0, 0},   {"Get {0} points in mission", 100, 250},
    {"Kill {0} bodyguards", 2, 4}, {"Complete missions without using scope", 0, 0},
    {"Shoot {0} headshots", 2, 4}, {"Use regular bullets", 0, 0},
    {"Use first gun", 0, 0},
};
// Both arrays are indexed by Awards: money pays 100 to 500, gold 4 to 10 and xp 300 to 700.
constexpr int kAwardMin[] = {100, 4, 300};
constexpr int kAwardMax[] = {500, 10, 700};

const TypeRow& row(dailyMissionType t) { return kTypes[int(t)]; }

}  // namespace

void DailyMissionsCretor::setTitle() {
  const TypeRow& r = row(missionsType);
  // A parameter other than 0 is kept, so a restored goal asks for the same number as before it was
  // saved.
  if (r.infoMax > 0 && missionInfo == 0) missionInfo = plat::Random::range(r.infoMin, r.infoMax);
  title = r.title;
}

DailyMissionsCretor& DailyMissionsCretor::cretatMission(int missionNum) {
  missionsType = MissionsType(missionNum);
  missionsToFinishNum = plat::Random::range(1, 3);
  awards = Awards(plat::Random::range(0, 2));
  setTitle();
  awardNum = plat::Random::range(kAwardMin[int(awards)], kAwardMax[int(awards)]);
  return *this;
}

std::optional<DailyMissionsCretor> DailyMissionsCretor::SetMission(std::string_view text) {
  std::vector<std::string> f = textFields::split(text, ',');
  if (f.size() != 7) return std::nullopt;
  std::int32_t v[7];
  try {
    for (int i = 0; i < 7; ++i) v[i] = textFields::parseInt32(f[std::size_t(i)]);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Checked before the casts, because the type becomes an index into kTypes. As an example,
  // "2,1,3,0,7,4,0" gives type 2 with a gold award of 7, target 3, progress 0, parameter 4 and not
  // yet paid; its shown title is "Kill 4 bodyguards".
  if (v[0] < 0 || v[0] > 6 || v[1] < 0 || v[1] > 2) return std::nullopt;
  DailyMissionsCretor m{MissionsType(v[0]), Awards(v[1])};
  m.missionsToFinishNum = v[2];
  m.missionsToFinishAchvedNum = v[3];
  m.awardNum = v[4];
  m.missionInfo = v[5];
  m.awardGiven = v[6];
  m.setTitle();
  return m;
}

std::string DailyMissionsCretor::shownTitle() const {
  std::string out = title;
  if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(missionInfo));
  return out;
}

std::string DailyMissionsCretor::sToSaveMission() const {
  std::string out;
  // The order must match the indexes SetMission reads, or saved goals come back with their values
  // exchanged.
  for (std::int32_t v : {std::int32_t(missionsType), std::int32_t(awards), missionsToFinishNum,
                         missionsToFinishAchvedNum, awardNum, missionInfo, awardGiven}) {
    if (!out.empty()) out += ",";
    out += std::to_string(v);
  }
  return out;
}

std::string sMissionsInfoToSave(const std::vector<DailyMissionsCretor>& missions) {
  std::string out;
  for (const DailyMissionsCretor& m : missions) {
    if (!out.empty()) out += ";";
    out += m.sToSaveMission();
  }
  return out;
}
