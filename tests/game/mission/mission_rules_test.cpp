/*
 * Drives MissionRules without a runner and checks how objectives are opened, ticked, failed and
 * finally judged. A subclass opens up the protected calls and records what the rules ask to have
 * shown. The first tests cover the flags set from the objectives and the reporting of changes. The
 * parameterised cases then play out the end of a run: resolve main objectives, break rules through
 * the flags, judge the rule objectives with a shot count, and read whether the run is over and
 * won.
 */
#include "game/mission/mission_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using K = MissionInfo::missions;

namespace {

// The rules as the runner drives them; records what it is told to show.
class Rules : public MissionRules {
 public:
  using MissionRules::allResolved;
  using MissionRules::checkIfMissionIsComplited;
  using MissionRules::firstOpen;
  using MissionRules::resolveRuleObjectives;
  using MissionRules::setCheckBox;
  using MissionRules::tick;

  // One call of objectiveResolved; the defaulted comparison lets a test compare the whole list of
  // calls at once.
  struct Shown {
    int index;
    bool failed, changed;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;

  // The objectives and the main count must be stored before openObjectives and setRuleFlags run,
  // since these work from missionInfo. The first mainCount entries are the main objectives and the
  // rest are rule objectives.
  Rules(std::vector<MissionInfo> objectives, int mainCount) {
    missionInfo.emplace();
    missionInfo->missions = std::move(objectives);
    missionInfo->mainMissionCount = mainCount;
    openObjectives();
    setRuleFlags();
  }

  // The state of each objective in list order: 0 is open, 1 is ticked and 2 is failed.
  std::vector<int> states() const {
    std::vector<int> s;
    for (int i = 0; i < int(missionAchived.size()); ++i) s.push_back(objectiveState(i));
    return s;
  }

 private:
  // Records repeated calls as well, so a test can tell a real change from a mere repeat.
  void objectiveResolved(int index, bool failed, bool changed) override {
    shown.push_back({index, failed, changed});
  }
};

MissionInfo objective(K kind, int bulletReq = 0, int timeInSec = 0) {
  MissionInfo m;
  m.missinonsInfo = kind;
  m.bulletReq = bulletReq;
  m.timeInSec = timeInSec;
  return m;
}

TEST(MissionRules, ObjectivesSetTheirRuleFlags) {
  Rules r({objective(K::killTarget), objective(K::kilInTime, 0, 90), objective(K::killInBullets, 5),
           objective(K::NoZoom), objective(K::NoHoldBreth), objective(K::noReload),
           objective(K::BodyGuardHeadShot), objective(K::BodyGuardNoHeadShot)},
          1);
  // The timed objective supplies both the limit of 90 seconds and findImsihinInTime, which is its
  // index in the list, here 1. The limit of 5 shots comes from the bulletReq of killInBullets.
  EXPECT_TRUE(r.finishInTimeMis);
  EXPECT_EQ(r.timeToFinishInSec, 90);
  EXPECT_EQ(r.findImsihinInTime, 1);
  EXPECT_EQ(r.minUsedBullets, 5);
  EXPECT_TRUE(r.noZoomMission && r.noHoldBreathMis && r.noReloadMis && r.missionHeadshot &&
              r.missionNoHeadshot);
  // Setting the flags resolves nothing: all eight objectives are still open.
  EXPECT_EQ(r.states(), std::vector<int>(8, 0));

  Rules plain({objective(K::getXPoints)}, 1);
  EXPECT_FALSE(plain.finishInTimeMis || plain.noZoomMission || plain.missionHeadshot);
  // -1 stands for no timed objective, because 0 would be a valid index.
  EXPECT_EQ(plain.findImsihinInTime, -1);
  EXPECT_EQ(plain.minUsedBullets, 0);
}

TEST(MissionRules, ResolvingShowsOnlyChangesAsChanges) {
  Rules r({objective(K::killTarget), objective(K::NoZoom)}, 1);
  r.tick(0);
  // A second tick is still reported, but with changed false.
  r.tick(0);
  // Marks the objective as failed even though it was already ticked, which counts as a change from
  // 1 to 2.
  r.setCheckBox(0);
  // Indexes -1 and 2 lie outside the two objectives, so neither call is reported or alters a
  // state.
  r.tick(-1);
  r.setCheckBox(2);
  using S = Rules::Shown;
  EXPECT_EQ(r.shown, (std::vector<S>{{0, false, true}, {0, false, false}, {0, true, true}}));
  EXPECT_EQ(r.states(), (std::vector<int>{2, 0}));
  // An index past the end reads as open instead of failing.
  EXPECT_EQ(r.objectiveState(5), 0);
  // The kill objective is failed and so no longer open, which leaves no match; NoZoom was never
  // resolved and is found at index 1.
  EXPECT_EQ(r.firstOpen(K::killTarget), -1);
  EXPECT_EQ(r.firstOpen(K::NoZoom), 1);
}

// One run's end: the objectives, what the player broke, the main objectives resolved as given,
// the shots fired; then the rule objectives are judged and the end test read.
struct EndCase {
  std::string name;
  std::vector<MissionInfo> objectives;
  int mainCount;
  std::function<void(Rules&)> play;  // resolves main objectives, breaks rules
  int shots;
  std::vector<int> states;  // after resolveRuleObjectives
  // allResolved means no state is 0 any more, so a failed objective counts as resolved too.
  // complete is compared just when allResolved is true.
  bool allResolved, complete;
};

class MissionRulesEnd : public testing::TestWithParam<EndCase> {};

TEST_P(MissionRulesEnd, JudgesTheRuleObjectivesAndTheRun) {
  const EndCase& c = GetParam();
  Rules r(c.objectives, c.mainCount);
  // Must come before the judging: rule objectives such as NoZoom stay open while a main objective
  // is open.
  c.play(r);
  // The shot limit does not wait for the main objectives: 4 shots against a limit of 3 give state
  // 2 even with the kill still open. Exactly 3 shots are within the limit.
  r.resolveRuleObjectives(c.shots);
  EXPECT_EQ(r.states(), c.states);
  EXPECT_EQ(r.allResolved(), c.allResolved);
  // The win test is asked once nothing is open, so the false in the unresolved cases is never
  // compared.
  if (c.allResolved) {
    EXPECT_EQ(r.checkIfMissionIsComplited(), c.complete);
  }
}

const auto killed = [](Rules& r) { r.tick(0); };

// Two different things can lose a finished run: an objective in state 2, or a broken rule flag
// behind an objective that was ticked all the same. A failed main objective also counts as done
// for the rule objectives, so in the noReload case the states are 2 and 1 and the run is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissionRulesEnd,
    testing::Values(
        EndCase{"InTimeTicksOnceTheKillIsDone",
                {objective(K::killTarget), objective(K::kilInTime, 0, 60)},
                1,
                killed,
                0,
                {1, 1},
                true,
                true},
        EndCase{"LateStaysOpen",
                {objective(K::killTarget), objective(K::kilInTime, 0, 60)},
                1,
                [](Rules& r) {
                  r.tick(0);
                  // Running late does not fail the objective but leaves it at 0, so this run never
                  // counts as resolved here.
                  r.finishInTime = false;
                },
                0,
                {1, 0},
                false,
                false},
        EndCase{"RuleObjectivesWaitForTheMainOnes",
                {objective(K::killTarget), objective(K::NoZoom)},
                1,
                [](Rules&) {},
                0,
                {0, 0},
                false,
                false},
        EndCase{"WithinTheBulletLimit",
                {objective(K::killTarget), objective(K::killInBullets, 3)},
                1,
                killed,
                3,
                {1, 1},
                true,
                true},
        EndCase{"OverTheBulletLimitFailsAndLoses",
                {objective(K::killTarget), objective(K::killInBullets, 3)},
                1,
                killed,
                4,
                {1, 2},
                true,
                false},
        EndCase{"OverTheBulletLimitFailsBeforeTheKill",
                {objective(K::killTarget), objective(K::killInBullets, 3)},
                1,
                [](Rules&) {},
                4,
                {0, 2},
                false,
                false},
        EndCase{"TargetKilledFirstFailsTargetAtLast",
                {objective(K::killTarget), objective(K::killAllBodyGuards), objective(K::targetAtLast)},
                2,
                [](Rules& r) {
                  r.tick(0);
                  // The target is dead while the bodyguards at index 1 are still open, so
                  // targetAtLast fails at once rather than waiting.
                  r.targetKild = true;
                },
                0,
                {1, 0, 2},
                false,
                false},
        EndCase{"TargetAtLastTicksWhenAllMainAreDone",
                {objective(K::killTarget), objective(K::killAllBodyGuards), objective(K::targetAtLast)},
                2,
                [](Rules& r) {
                  r.tick(1);
                  r.tick(0);
                  // The same flag as in the case before, but with both main objectives ticked by
                  // the time of judging, so targetAtLast is ticked.
                  r.targetKild = true;
                },
                0,
                {1, 1, 1},
                true,
                true},
        EndCase{"ZoomingTicksTheRowButLosesTheRun",
                {objective(K::killTarget), objective(K::NoZoom)},
                1,
                [](Rules& r) {
                  r.tick(0);
                  // The objective is ticked regardless of the zoom; the broken flag takes effect
                  // in checkIfMissionIsComplited, which turns a fully ticked run into a lost one.
                  r.noZoom = false;
                },
                0,
                {1, 1},
                true,
                false},
        EndCase{"ABodyShotKeepsTheHeadshotObjectiveOpen",
                {objective(K::killAllBodyGuards), objective(K::BodyGuardHeadShot)},
                1,
                [](Rules& r) {
                  r.tick(0);
                  // Unlike the zoom flag, this one holds the objective itself at 0, so the run is
                  // not resolved.
                  r.onlyHeadshot = false;
                },
                0,
                {1, 0},
                false,
                false},
        EndCase{"AKillObjectiveFailedLosesTheRun",
                {objective(K::killTarget), objective(K::noReload)},
                1,
                [](Rules& r) { r.setCheckBox(0); },
                0,
                {2, 1},
                true,
                false},
        EndCase{"HoldingTheBreathLosesTheRun",
                {objective(K::getXPoints), objective(K::NoHoldBreth)},
                1,
                [](Rules& r) {
                  r.tick(0);
                  // Works like the zoom flag: both objectives are ticked, yet the run is not
                  // complete.
                  r.noHoldBreath = false;
                },
                0,
                {1, 1},
                true,
                false}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace
