#pragma once
// The objectives of one run and the rules they set, without a scene: which objectives are open,
// ticked or failed, the rule flags the objectives turn on, what the player has broken so far,
// and the end test. The runner (GameRunner) feeds it what happens and shows the results.

#include <optional>
#include <vector>

#include "game/mission/mision_info_sc.h"

class MissionRules {
 public:
  virtual ~MissionRules() = default;

  std::optional<MisionInfoSc> missionInfo;
  std::vector<bool> missionAchived;  // per objective: resolved (ticked or failed)

  // --- rule flags from the objectives
  bool finishInTimeMis = false;
  int timeToFinishInSec = 0;
  int findImsihinInTime = -1;
  bool missionHeadshot = false, missionNoHeadshot = false;
  int minUsedBullets = 0;
  bool noZoomMission = false, noHoldBreathMis = false, noReloadMis = false;
  // nothing has gone wrong yet
  bool finishInTime = true, onlyHeadshot = true, onlyBodyParts = true, targetKildFirst = true,
       setMIssionMinBullets = true, noHoldBreath = true, noZoom = true, noReload = true;
  bool targetKild = false;

  // The objective list's state: 0 open, 1 ticked, 2 failed.
  int objectiveState(int index) const;

 protected:
  // Every objective open; called once missionInfo is set.
  void openObjectives();
  void setRuleFlags();
  // The first open objective of the kind; -1 when none.
  int firstOpen(MissionInfo::missions kind) const;
  bool hasObjective(MissionInfo::missions kind) const;
  // Resolves objective index as met (tick) or failed (setCheckBox); an index outside the list
  // does nothing.
  void tick(int index);
  void setCheckBox(int index);
  // Resolves the open rule objectives: when every main objective is resolved each one is judged;
  // before, only a broken bullet limit or a named target killed before the last fail early.
  void resolveRuleObjectives(int shotsFired);
  // Every objective is resolved.
  bool allResolved() const;
  // The end test once all are resolved: no rule broken and every kill objective met by its own
  // kill.
  bool checkIfMissionIsComplited() const;

  // An objective was resolved (changed: its state differs from before).
  virtual void objectiveResolved(int /*index*/, bool /*failed*/, bool /*changed*/) {}

 private:
  void resolve(int index, bool failed);
  std::vector<bool> missionFailed_;  // per objective: resolved as failed
};
