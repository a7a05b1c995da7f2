/*
 * Tracks which objectives of a run are open, met or failed, and decides at the end whether the run
 * was won. openObjectives must come first: it sizes the two lists that the other methods index by
 * an objective's place in missionInfo. setRuleFlags then copies the rules of the open objectives
 * into plain fields. Every later change of state goes through resolve, which tells the subclass.
 * Ticks alone do not win a run, since checkIfMissionIsComplited also reads the flags of broken
 * rules.
 */
#include "game/mission/mission_rules.h"

using Kind = MissionInfo::missions;

void MissionRules::openObjectives() {
  const std::size_t n = missionInfo ? missionInfo->missions.size() : 0;
  missionAchived.assign(n, false);
  missionFailed_.assign(n, false);
}

// Indexes missionAchived without a bounds check, so openObjectives has to have run for the same
// missionInfo. Flags are only raised here, so one stays set after its objective is resolved.
void MissionRules::setRuleFlags() {
  if (!missionInfo) return;
  for (std::size_t i = 0; i < missionInfo->missions.size(); ++i) {
    if (missionAchived[i]) continue;
    const MissionInfo& m = missionInfo->missions[i];
    switch (m.missinonsInfo) {
      case Kind::kilInTime:
        finishInTimeMis = true;
        timeToFinishInSec = m.timeInSec;
        findImsihinInTime = int(i);
        break;
      case Kind::BodyGuardHeadShot:
        missionHeadshot = true;
        break;
      case Kind::BodyGuardNoHeadShot:
        missionNoHeadshot = true;
        break;
      case Kind::killInBullets:
        minUsedBullets = m.bulletReq;
        break;
      case Kind::NoZoom:
        noZoomMission = true;
        break;
      case Kind::NoHoldBreth:
        noHoldBreathMis = true;
        break;
      case Kind::noReload:
        noReloadMis = true;
        break;
      default:
        break;
    }
  }
}

int MissionRules::firstOpen(Kind kind) const {
  if (!missionInfo) return -1;
  for (std::size_t i = 0; i < missionInfo->missions.size(); ++i)
    if (!missionAchived[i] && missionInfo->missions[i].missinonsInfo == kind) return int(i);
  return -1;
}

bool MissionRules::hasObjective(Kind kind) const {
  if (!missionInfo) return false;
  for (auto& m : missionInfo->missions)
    if (m.missinonsInfo == kind) return true;
  return false;
}

// An index outside the list gives 0 as well, the same answer as an open objective.
int MissionRules::objectiveState(int index) const {
  if (index < 0 || index >= int(missionAchived.size()) || !missionAchived[std::size_t(index)]) return 0;
  return missionFailed_[std::size_t(index)] ? 2 : 1;
}

void MissionRules::tick(int index) { resolve(index, false); }

void MissionRules::setCheckBox(int index) { resolve(index, true); }

void MissionRules::resolve(int index, bool failed) {
  if (index < 0 || index >= int(missionAchived.size())) return;
  // The old state is read before the lists are written, so a repeated tick reports no change while
  // a tick turned into a failure (1 to 2) does. Both lists are written before the hook runs, so an
  // override that asks objectiveState sees the new state.
  const int was = objectiveState(index);
  missionAchived[std::size_t(index)] = true;
  missionFailed_[std::size_t(index)] = failed;
  objectiveResolved(index, failed, objectiveState(index) != was);
}

void MissionRules::resolveRuleObjectives(int shots) {
  if (!missionInfo) return;
  int resolvedMain = 0;
  // The main objectives are the first mainMissionCount entries of the list, and a failed one
  // counts as resolved too.
  for (int i = 0; i < missionInfo->mainMissionCount && i < int(missionAchived.size()); ++i)
    if (missionAchived[std::size_t(i)]) ++resolvedMain;
  // Fixed before the loop, so what this pass resolves does not change the branch taken for later
  // entries. With no main objectives it is true at once.
  const bool allMain = resolvedMain == missionInfo->mainMissionCount;
  for (std::size_t i = 0; i < missionInfo->missions.size(); ++i) {
    if (missionAchived[i]) continue;
    Kind k = missionInfo->missions[i].missinonsInfo;
    if (allMain) {
      switch (k) {
        case Kind::kilInTime:
          // With finishInTime already false, the objective is left open by this pass.
          if (finishInTime) tick(int(i));
          break;
        case Kind::BodyGuardHeadShot:
          if (onlyHeadshot) tick(int(i));
          break;
        case Kind::BodyGuardNoHeadShot:
          if (onlyBodyParts) tick(int(i));
          break;
        case Kind::killInBullets:
          // The limit itself is still allowed: with a limit of 10, 10 shots tick the objective and
          // 11 fail it.
          if (minUsedBullets < shots) {
            setCheckBox(int(i));
            setMIssionMinBullets = false;
          } else {
            tick(int(i));
          }
          break;
        case Kind::targetAtLast:
        case Kind::NoZoom:
        case Kind::NoHoldBreth:
        case Kind::noReload:
          // Ticked without a look at noZoom, noHoldBreath or noReload; those flags are weighed in
          // checkIfMissionIsComplited.
          tick(int(i));
          break;
        default:
          break;
      }
    } else if (k == Kind::killInBullets && minUsedBullets < shots) {
      setCheckBox(int(i));
      setMIssionMinBullets = false;
    } else if (k == Kind::targetAtLast && targetKild) {
      // The target is dead while a main objective is still open, so the required order can no
      // longer be met.
      setCheckBox(int(i));
      targetKildFirst = false;
    }
  }
}

// An empty list counts as resolved.
bool MissionRules::allResolved() const {
  for (bool b : missionAchived)
    if (!b) return false;
  return true;
}

bool MissionRules::checkIfMissionIsComplited() const {
  bool ok = targetKildFirst && onlyHeadshot && onlyBodyParts && finishInTime && setMIssionMinBullets &&
            noHoldBreath && noReload;
  // noZoom matters only when a NoZoom objective raised noZoomMission. The flags above count
  // whether or not the run has their objective.
  if (noZoomMission) ok = ok && noZoom;
  // A kill objective is met only by its own kill: one whose target left the map loses the run,
  // whoever else rode away.
  if (missionInfo)
    for (std::size_t i = 0; i < missionInfo->missions.size(); ++i)
      if (missionInfo->missions[i].missinonsInfo == Kind::killTarget && objectiveState(int(i)) != 1)
        ok = false;
  return ok;
}
