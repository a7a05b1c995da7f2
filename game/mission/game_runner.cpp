// GameRunner: scene start, registration, the objectives as the run resolves them and their rows,
// the count-down, the alarm, the alert board and the run clock.

#include "game/mission/game_runner.h"

#include <array>

#include "game/mission/mission_links.h"
#include "game/mission/play_enum_names.h"
#include "game/mission/static_value_component.h"
#include "game/profile/static_value.h"
#include "game/profile/time_format.h"
#include "game/targets/day_time_light_maps_set.h"
#include "game/targets/info_of_target.h"
#include "game/targets/moution_game_runer.h"
#include "game/targets/ports/mission_view.h"
#include "game/targets/target2.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/ui/rect_transform.h"

using plat::Vec3;
using Kind = MissionInfo::missions;
using Role = targetStat::targetPosition;

namespace {
constexpr std::array<std::string_view, 3> kRunEnd = {"running", "won", "lost"};

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, because an empty one matches everywhere and the
// loop would not end.
std::string replaceAll(std::string s, std::string_view what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
  return s;
}
}  // namespace

std::span<const std::string_view> enumNames(GameRunner::runEnd) { return kRunEnd; }

void GameRunner::visitFields(plat::FieldVisitor& v) {
  v("pointsToHide", pointsToHide)("targetsBodyguard", targetsBodyguard)(
      "targetsProtectedPerson", targetsProtectedPerson)("ironHole", ironHole)("woodHole", woodHole)(
      "concritHole", concritHole)("glassHole", glassHole)("ironSarks", ironSarks)("bulletTypes", bulletTypes)(
      "bipodPointOnGround", bipodPointOnGround)("rotateGunOnStart", rotateGunOnStart)("debug", debug)(
      "audioGameRun", audioGameRun)("cameraControl", cameraControl)("ScopeBlure", ScopeBlure)(
      "MainGameInfoCanvas", MainGameInfoCanvas)("canvas", canvas)("gameOverScin", gameOverScin)(
      "missionFinishedScrean", missionFinishedScrean)("missionSpownPoint", missionSpownPoint)(
      "customCheckBox", customCheckBox)("CountDownText", CountDownText)("arrowsReload", arrowsReload)(
      "timerT", timerT)("tenseSound", tenseSound)("itemsToHideDay", itemsToHideDay)("ScoreRow", ScoreRow)(
      "warrningMessage", warrningMessage)("GlowMaterialSetToFalse", GlowMaterialSetToFalse)("bonus", bonus)(
      "randomBodyguardNumber", randomBodyguardNumber)("deadBodyGuards", deadBodyGuards)(
      "countHeadShots", countHeadShots)("calledAllBodyguards", calledAllBodyguards)(
      "gameOverMissions", gameOverMissions)("gameOver", gameOver)("timeLeft", timeLeft)(
      "tinmeInGame", tinmeInGame)("runResult", runResult)("targetKild", targetKild)(
      "finishInTime", finishInTime)("onlyHeadshot", onlyHeadshot)("onlyBodyParts", onlyBodyParts)(
      "targetKildFirst", targetKildFirst)("setMIssionMinBullets", setMIssionMinBullets)("findTargetInRadious",
                                                                                        findTargetInRadious);
  visitSettings(v, "gameSettings", gameSettings);
}

// The wired camera goes before the current view. The result can be null, which is why callers test
// it before use.
MissionView* GameRunner::view() const {
  if (cameraControl) return cameraControl.get();
  return MissionView::current();
}

// ---------------------------------------------------------------- scene start

void GameRunner::start() {
  if (plat::Transform* bg = transform().find("BackgroundSound"))
    backgroundAudioSource = bg->object().getComponent<plat::AudioSource>();
  running_ = plat::Ref<plat::Component>(this);
  MissionSettingsHook::setCurrent(this, this);
  // Only a runner with this component takes its mission from StaticValue. Otherwise missionInfo
  // stays empty, and the objective methods that test it return early.
  if (object().getComponent<StaticValueComponent>()) {
    missionInfo = StaticValue::missionInfo;
    if (StaticValue::gameSet) gameSettings = StaticValue::gameSet;
    debug = StaticValue::debug;
    if (missionInfo) {
      // The setting works in reverse: true hides the slider, and without settings the slider is
      // shown.
      SetVisibleZoomSlider(!(gameSettings && gameSettings->useZoomSlider));
      // Has to be set before registerPeople, which passes this number on.
      randomBodyguardNumber = missionInfo->BodyGuardsOnMap;
    }
  } else {
    debug = false;
    missionInfo.reset();
  }
  wisitedHidenPoints = speselList(int(pointsToHide.size()));
  // People come before the objectives because layOutObjectives looks up the named target and
  // counts the bodyguards for the row text.
  registerPeople();
  if (missionInfo) openObjectives();
  layOutObjectives();
  setRuleFlags();
  if (canvas)
    if (plat::Transform* safe = canvas->transform().find("CanvasSaftyScreen"))
      SafePanelOnCanvas = safe->object();
  setUpLighting();
  if (backgroundAudioSource) {
    backgroundAudioSource->play();
    // A true music setting means music off, so the source that was just started is stopped again.
    if (gameSettings && gameSettings->music) backgroundAudioSource->stop();
  }
  bool suitcase = false;
  if (missionInfo)
    for (auto& m : missionInfo->missions)
      if (m.missinonsInfo == Kind::killTarget && m.nameTarget == TargetsNames::name::Men_with_suitcase)
        suitcase = true;
  // Every shipped map has the machinery; a map without it goes on without the gondola.
  if (MoutionGameRuner* machinery = MoutionGameRuner::self()) machinery->GondolaStartDownMission(suitcase);
  for (const plat::Material* m : GlowMaterialSetToFalse)
    if (m) const_cast<plat::Material*>(m)->setFloat("GlowBool", 0);
}

void GameRunner::setUpLighting() {
  auto* lighting = getComponent<DayTimeLightMapsSet>();
  if (!lighting) return;
  // DayOrNight is true for day. A run without a mission counts as day.
  const bool night = missionInfo && !missionInfo->DayOrNight;
  lighting->setSkyBox(true, night);
  if (night) {
    lighting->loadNightMaps();
  } else {
    // By day the objects in itemsToHideDay are switched off; at night they stay as the scene has
    // them.
    for (auto& o : itemsToHideDay)
      if (o) o->setActive(false);
  }
  if (MissionView* v = view()) v->setScopeBlure(ScopeBlure);
}

void GameRunner::removeNightLightMaps() {
  if (auto* lighting = getComponent<DayTimeLightMapsSet>(); lighting && lighting->lightMapsSeted())
    lighting->RemoveLightMaps();
}

void GameRunner::onDestroy() {
  // Another runner may have started and taken running_ before this one is destroyed, so it is
  // cleared only while it still points here.
  if (running_.get() == this) running_.reset();
}

void GameRunner::registerPeople() {
  registerPeopleOf(*object().world(), randomBodyguardNumber, [this](Target2& t) {
    // A runner already wired to the person is kept.
    if (!t.gameRunner) t.gameRunner = this;
    // In the map's own scene, so that the pools go with it when the player leaves.
    if (MissionView* v = view(); v && v->targetBlood)
      t.bloodOnGround = object().world()->instantiateIn(*object().scene(), *v->targetBlood);
  });
}

// Builds one row per objective in mission order. The index in missionsInfoCheckbox is the same as
// in missionInfo->missions and missionAchived, and the other methods use one index for all three.
void GameRunner::layOutObjectives() {
  if (!missionInfo) return;
  plat::Transform* parent = MainGameInfoCanvas ? &MainGameInfoCanvas->transform() : nullptr;
  if (missionSpownPoint) missionInfoSpownPoint = plat::instantiate(*missionSpownPoint, parent);
  for (std::size_t i = 0; i < missionInfo->missions.size(); ++i) {
    const MissionInfo& m = missionInfo->missions[i];
    plat::Ref<CustomCheckBox> row;
    if (customCheckBox) {
      plat::GameObject& box = plat::instantiate(
          *customCheckBox, missionInfoSpownPoint ? &missionInfoSpownPoint->transform() : parent);
      // Through the rect when there is one, so that a later layout pass keeps the place.
      if (auto* rt = box.getComponent<plat::RectTransform>())
        rt->setLocalPosition({0, 210 - 55 * float(i)});
      else
        box.transform().setLocalPosition({0, 210 - 55 * float(i), 0});
      row = box.getComponent<CustomCheckBox>();
    }
    std::string text = m.getMissionInfoInTextShort();
    if (m.missinonsInfo == Kind::killAllBodyGuards) {
      // The row keeps the text with its placeholders, since refreshBodyguardText fills them in
      // again after each death. With five guards, {0} starts as 0 and {1} as 5.
      if (row) row->missionTextPO = text;
      text = replaceAll(replaceAll(text, "{0}", "0"), "{1}", std::to_string(allBodyGuards.size()));
    }
    if (row) {
      row->checkBox(false);
      row->text(text);
    }
    // An empty reference is added too when there is no row, or the later indices would shift.
    missionsInfoCheckbox.push_back(row);
    if (m.missinonsInfo == Kind::killTarget) {
      for (auto& e : allTargetsOnMap)
        if (e.name == m.nameTarget && e.target) {
          e.target->setTargetMissionHit(true);
          // With several kill objectives, the last one found on the map becomes the camera's
          // MainGameTarget.
          if (MissionView* v = view()) v->MainGameTarget = e.target;
          break;
        }
    } else if (m.missinonsInfo == Kind::killAllBodyGuards) {
      for (auto& g : allBodyGuards)
        if (g) g->setTargetMissionHit(true);
    }
  }
}

// ---------------------------------------------------------------- objective bookkeeping

void GameRunner::objectiveResolved(int index, bool failed, bool changed) {
  // The index is not checked here, so the caller must pass a valid one; a missing row is only
  // skipped. Listeners still hear of the change.
  if (auto& row = missionsInfoCheckbox[std::size_t(index)]) {
    if (failed)
      row->checkBoxToRead(true);
    else
      row->checkBox(true);
  }
  if (changed) onObjectiveChanged.invoke(index);
}

std::string GameRunner::objectiveText(int index) const {
  if (index < 0 || index >= int(missionsInfoCheckbox.size())) return {};
  auto& row = missionsInfoCheckbox[std::size_t(index)];
  return row ? row->text() : std::string();
}

void GameRunner::refreshBodyguardText(int index) {
  // Starts from the kept template each time, because the shown text no longer has placeholders to
  // replace.
  auto& row = missionsInfoCheckbox[std::size_t(index)];
  if (!row) return;
  row->text(replaceAll(replaceAll(row->missionTextPO, "{0}", std::to_string(deadBodyGuards)), "{1}",
                       std::to_string(allBodyGuards.size())));
}

// Records a hit that killed. It must run before AchivedAllPoints for the same person, which reads
// isDead and deadBodyGuards as set here. Call it once per death, since each call for a bodyguard
// raises the count.
void GameRunner::targetHit(int ID, int hitInParts, bool checkMission) {
  if (gameOverMissions) return;
  if (checkMission) {
    // Part 0 is the head. A headshot breaks the rule against headshots, and a hit elsewhere breaks
    // the rule that asks for them.
    if (hitInParts == 0) {
      ++countHeadShots;
      if (missionNoHeadshot) {
        onlyBodyParts = false;
        setCheckBox(firstOpen(Kind::BodyGuardNoHeadShot));
      }
    } else if (missionHeadshot) {
      onlyHeadshot = false;
      setCheckBox(firstOpen(Kind::BodyGuardHeadShot));
    }
  }
  // The rules above are judged even for an unknown ID; only the record of the death needs a valid
  // one.
  if (ID < 0 || ID >= int(allTargetsOnMap.size())) return;
  targetStatus& e = allTargetsOnMap[std::size_t(ID)];
  e.isDead = true;
  if (e.targPositionInGame == Role::bodyguard) ++deadBodyGuards;
}

// Checks the open objectives after a death. An ID out of range leaves person null, which still
// lets the points objective resolve but not the two kill objectives.
void GameRunner::AchivedAllPoints(int ID) {
  if (gameOverMissions || !missionInfo) return;
  const targetStatus* person =
      ID >= 0 && ID < int(allTargetsOnMap.size()) ? &allTargetsOnMap[std::size_t(ID)] : nullptr;
  for (std::size_t i = 0; i < missionInfo->missions.size(); ++i) {
    if (missionAchived[i]) continue;
    const MissionInfo& m = missionInfo->missions[i];
    switch (m.missinonsInfo) {
      case Kind::getXPoints:
        // The points come from the view, so without a view this objective stays open.
        if (MissionView* v = view(); v && v->achivedPoints >= m.pointsToGet) tick(int(i));
        break;
      case Kind::killAllBodyGuards:
        if (person && person->targPositionInGame == Role::bodyguard &&
            deadBodyGuards >= int(allBodyGuards.size()))
          tick(int(i));
        // Runs for any death, after the tick, so the row shows the final count as well: 5 and 5
        // when the last of five guards falls.
        refreshBodyguardText(int(i));
        break;
      case Kind::killTarget: {
        if (!person || person->targPositionInGame != Role::target) break;
        // A named target that is not on the map leaves the objective open.
        const targetStatus* named = nullptr;
        for (auto& e : allTargetsOnMap)
          if (e.name == m.nameTarget) {
            named = &e;
            break;
          }
        // The list entry is tested, not the Target2, so this depends on targetHit having marked
        // it.
        if (named && named->isDead) {
          tick(int(i));
          targetKild = true;
          if (MissionView* v = view()) v->mainTargetDead = true;
        }
        break;
      }
      default:
        break;
    }
  }
  checkIfIsMissionFinished();
}

// The check for points alone, with no person involved: it looks only at the first open points
// objective, then at the end of the mission.
void GameRunner::AchivedAllPointsXP() {
  if (gameOverMissions || !missionInfo) return;
  int i = firstOpen(Kind::getXPoints);
  if (i >= 0)
    if (MissionView* v = view(); v && v->achivedPoints >= missionInfo->missions[std::size_t(i)].pointsToGet)
      tick(i);
  checkIfIsMissionFinished();
}

void GameRunner::TargetDiedMissionFaild(int ID) {
  if (!missionInfo || ID < 0 || ID >= int(allTargetsOnMap.size())) return;
  const targetStatus& e = allTargetsOnMap[std::size_t(ID)];
  bool failed = false;
  for (std::size_t i = 0; i < missionInfo->missions.size(); ++i) {
    const MissionInfo& m = missionInfo->missions[i];
    // Only an open kill objective for this very name is failed, so other people who leave change
    // nothing here.
    if (!missionAchived[i] && m.missinonsInfo == Kind::killTarget && m.nameTarget == e.name &&
        e.targPositionInGame == Role::target) {
      setCheckBox(int(i));
      failed = true;
    }
  }
  // The cable car reports every rider; only a named target riding away undoes the kill.
  if (failed) targetKild = false;
  checkIfIsMissionFinished();
}

void GameRunner::CheckIfAchivedAllPoints() { resolveRuleObjectives(view() ? view()->usetBullets : 0); }

// Ends the run once no objective is open. The rule objectives are settled first, since allResolved
// would otherwise judge their old state. A mission that is resolved but not completed ends as
// lost.
void GameRunner::checkIfIsMissionFinished() {
  if (gameOverMissions || !missionInfo) return;
  CheckIfAchivedAllPoints();
  if (!allResolved()) return;
  GameOver(4, !checkIfMissionIsComplited());
}

void GameRunner::fireBut() {
  int i = firstOpen(Kind::killInBullets);
  if (i < 0) return;
  int shots = view() ? view()->usetBullets : 0;
  // The limit itself is already too many: with minUsedBullets at 5, four used bullets tick the
  // objective and five fail it.
  if (shots < minUsedBullets) {
    tick(i);
  } else {
    setCheckBox(i);
    setMIssionMinBullets = false;
  }
}

void GameRunner::noUseZoom(bool value) {
  noZoom = noZoomMission && value;
  setCheckBox(firstOpen(Kind::NoZoom));
}

void GameRunner::noRealoadBu(bool value) {
  // Where the mission has no such rule the flag stays true whatever value is passed, so it cannot
  // count as broken. holdBreathButton works the same way.
  noReload = value || !noReloadMis;
  setCheckBox(firstOpen(Kind::noReload));
}

void GameRunner::holdBreathButton(bool value) {
  noHoldBreath = value || !noHoldBreathMis;
  setCheckBox(firstOpen(Kind::NoHoldBreth));
}

// ---------------------------------------------------------------- count-down and end

void GameRunner::GameOver(int t, bool gameover) {
  // Set before the check below, so a later call during the count-down starts the count afresh
  // without starting a second routine.
  timeLeft = t + 1;
  if (gameOverMissions) return;
  gameOverMissions = true;
  // The first caller settles the result: later calls return above, so a win under way cannot turn
  // into a loss here, nor a loss into a win.
  if (gameover) gameOver = true;
  startRoutine(gameOverRoutine());
  onCountDown.invoke(gameOver);
}

plat::Routine GameRunner::gameOverRoutine() {
  // Counts with one second before each text. For t = 4 timeLeft starts at 5 and the texts read 5,
  // 4, 3, 2, 1, 0, 0, so the end window comes after about seven seconds. The count runs on even
  // without a CountDownText prefab.
  do {
    co_await plat::waitSeconds(1);
    if (!countDown_ && CountDownText)
      countDown_ =
          plat::instantiate(*CountDownText, MainGameInfoCanvas ? &MainGameInfoCanvas->transform() : nullptr);
    // The shown value stops at 0; the count keeps its seven steps for t = 4.
    std::string text = "Mission ends in: " + std::to_string(std::max(timeLeft, 0)) + "s";
    countDownShown_.push_back(text);
    if (countDown_)
      if (auto* txt = countDown_->getComponent<plat::Text>()) txt->setText(text);
    --timeLeft;
  } while (timeLeft >= -1);
  if (countDown_) plat::destroy(*countDown_);
  countDown_.reset();
  if (missionInfoSpownPoint) missionInfoSpownPoint->setActive(false);
  showEndWindow();
}

// Runs at the end of the count-down. runResult is set before the window opens and onEndWindow
// fires, so listeners can already read it.
void GameRunner::showEndWindow() {
  runResult = gameOver ? runEnd::lost : runEnd::won;
  if (gameOver)
    setGameOverWindow();
  else
    missionWon();
  plat::Log::info(std::string("mission ") + (gameOver ? "lost" : "won"));
  onEndWindow.invoke();
}

std::string GameRunner::countDownText() const {
  if (!countDown_) return {};
  auto* t = countDown_->getComponent<plat::Text>();
  return t ? t->text() : std::string();
}

void GameRunner::CallAllBodyguards(Target2& callPerson) {
  // Once the end count-down runs, a further call gets past this check: it calls the guards again
  // and GameOver sets the count back to 5. onAlarm still fires only for the first call.
  if (calledAllBodyguards && !gameOverMissions) return;
  // The caller, the dead and those whose ProtocolPenic holds are left as they are.
  for (auto& g : allBodyGuards)
    if (g && g.get() != &callPerson && !g->isDead && !g->ProtocolPenic()) g->hideAndSik(8, true, true);
  bool first = !calledAllBodyguards;
  calledAllBodyguards = true;
  if (first) onAlarm.invoke(callPerson);
  GameOver(4, true);
}

// ---------------------------------------------------------------- people

Target2* GameRunner::findClosestBodyguard(Vec3 position, float minDistence) const {
  return closestBodyguard(position, minDistence);
}

void GameRunner::stopGuard(plat::GameObject* guard, plat::GameObject* deadPerson,
                           plat::GameObject* callPerson) {
  for (auto& g : allBodyGuards)
    if (g && guard && &g->object() == guard) {
      // The routine is started on the guard, not on the runner, so it belongs to the guard's own
      // component.
      g->startRoutine(g->stopGuard(deadPerson, callPerson, 10));
      return;
    }
}

plat::GameObject* GameRunner::findGuard(plat::GameObject* guard) const { return keptGuard(guard); }

void GameRunner::addNewHiddenPoint(plat::GameObject& point) { addHidePoint(pointsToHide, point); }

bool GameRunner::updateRotatoinOnHidenPoint(plat::GameObject& point) {
  return updateHidePoint(pointsToHide, point);
}

bool GameRunner::findAliveBodyGuard() const { return anyBodyGuardAlive(); }

bool GameRunner::findAliveTarget() const { return anyTargetAlive(); }

void GameRunner::findClosestTargetAndSendToPoint(Vec3 p) {
  for (auto& e : allTargetsOnMap) {
    Target2* t = e.target.get();
    if (!t || t->isDead || t->ProtocolPenic()) continue;
    Vec3 q = t->transform().position();
    float r = findTargetInRadious;
    // Tests a box, not a sphere: with a radius of 10, a person 9 away on each axis is reached
    // although the straight distance is about 15.6.
    if (std::fabs(q.x - p.x) <= r && std::fabs(q.y - p.y) <= r && std::fabs(q.z - p.z) <= r)
      t->SetTargetSuspisiousAndGoToPoint(p);
  }
}

// Goes through the people once to find the picture with the highest rank and the guards who need
// an arrow, then passes both to the view and the alert panel and switches the tense sound. Dead
// people lose their picture.
void GameRunner::setTargetInfo() {
  int highest = 0;
  const plat::Texture* picture = nullptr;
  std::vector<plat::Ref<Target2>> arrows;
  bool alarmed = false;
  for (auto& e : allTargetsOnMap) {
    Target2* t = e.target.get();
    if (!t) continue;
    if (t->isDead) {
      t->clearShownPicture();
      continue;
    }
    // An equal rank passes, so of two guards with rank 3 both get an arrow and the later one's
    // picture is shown. Rank 0 and below never shows.
    if (!t->shownPicture() || t->imageRank < highest || t->imageRank <= 0) continue;
    highest = t->imageRank;
    picture = t->shownPicture();
    if (t->targStatusInGame == Role::bodyguard && t->imageRank > 2) {
      arrows.emplace_back(t);
      alarmed = true;
    }
  }
  if (MissionView* v = view()) {
    // The arrow count and the guard list are set together, since updateArrows pairs them by index.
    v->setArrowsOnScrean(int(arrows.size()));
    v->targetsOnMapToShowAlertArrow = arrows;
  }
  // With nobody to show, picture is null and the panel is still told, so an old picture does not
  // depend on a new one arriving.
  if (canvas)
    if (plat::Transform* panel = canvas->transform().find("TargetHighStatus"))
      if (auto* p = panel->object().getComponent<infoOfTarget>()) p->ShowTargetInfo(picture);
  bool musicAllowed = gameSettings && !gameSettings->music;
  // tenseOn_ remembers the last state, so the sound starts or stops only when the alarm changes,
  // however often this method is called.
  if (alarmed && !tenseOn_) {
    tenseOn_ = true;
    playingDramaticSound = true;
    if (musicAllowed) startRoutine(playTense());
  } else if (!alarmed && tenseOn_) {
    tenseOn_ = false;
    playingDramaticSound = false;
    if (musicAllowed && backgroundAudioSource) backgroundAudioSource->stop();
  }
}

plat::Routine GameRunner::playTense() {
  co_await plat::waitSeconds(0.9f);
  // The alarm may have ended during the wait of 0.9 seconds, so the flag is read again before the
  // sound plays.
  if (tenseOn_ && tenseSound && backgroundAudioSource)
    backgroundAudioSource->playOneShot(*const_cast<plat::AudioClip*>(tenseSound));
}

// A true sound setting means sound off. Without settings the answer is also no.
bool GameRunner::CanPlaySound() const { return gameSettings && !gameSettings->sound; }

// The pointer leads into bulletTypes and holds only while that list is unchanged. It is null when
// no entry fits, and the first of several fitting entries wins.
const bulletProjectails* GameRunner::FindProjectailc(sameInfo::bullet bType) const {
  for (auto& b : bulletTypes)
    if (b.bulletType == bType) return &b;
  return nullptr;
}

// ---------------------------------------------------------------- clocks, arrows, scene switches

void GameRunner::startTimer() {
  // A second timer routine would make the run clock count twice a second.
  if (timerStarted_) return;
  timerStarted_ = true;
  startRoutine(timer());
}

plat::Routine GameRunner::timer() {
  for (;;) {
    co_await plat::waitSeconds(1);
    // The clock shows the value before it is raised, so its first text is the starting value.
    if (timerT) timerT->setText(TimeFormat::calculateTimeToClockStr(std::int64_t(tinmeInGame)));
    ++tinmeInGame;
    // The limit itself is still in time: with 60 seconds the objective fails when tinmeInGame
    // reaches 61. Clearing finishInTime makes this happen once.
    if (finishInTime && !gameOverMissions && finishInTimeMis && timeToFinishInSec < tinmeInGame &&
        missionInfo && findImsihinInTime >= 0 && findImsihinInTime < int(missionAchived.size()) &&
        !missionAchived[std::size_t(findImsihinInTime)] &&
        missionInfo->missions[std::size_t(findImsihinInTime)].missinonsInfo == Kind::kilInTime) {
      setCheckBox(findImsihinInTime);
      finishInTime = false;
    }
  }
}

void GameRunner::rotateArrowsOnReload() {
  // One turn at a time: the flag is set by the routine and cleared when it ends.
  if (animatonArrowsStarted) return;
  startRoutine(rotateReloadArrow(3));
}

plat::Routine GameRunner::rotateReloadArrow(float t) {
  animatonArrowsStarted = true;
  float angle = 20;
  int steps = 0;
  for (;;) {
    co_await plat::waitSeconds(0.02f);
    if (arrowsReload) arrowsReload->transform().setLocalEulerAngles({0, 0, angle});
    angle += 3;
    ++steps;
    // For t = 3 this makes 150 steps of 3 degrees. Adding 0.5 rounds to the nearest whole step, as
    // the float division may land just below 150. Clearing canRotateArrows stops the turn early.
    if (steps >= int(t / 0.02f + 0.5f) || !canRotateArrows) break;
  }
  if (arrowsReload) arrowsReload->transform().setLocalEulerAngles({0, 0, 0});
  // Set again after an early stop, or the next turn would end after its first step.
  canRotateArrows = true;
  animatonArrowsStarted = false;
}

namespace {
// Searches only the components on the root objects of the start scene, not their children. Null
// means that scene is not loaded or has no switch, and callers must handle it.
MissionSceneSwitch* sceneSwitch() {
  plat::Scene* start = plat::World::current().findScene("StartScean");
  if (!start) return nullptr;
  for (plat::GameObject* root : start->rootObjects())
    for (auto& c : root->components())
      if (auto* s = dynamic_cast<MissionSceneSwitch*>(c.get())) return s;
  return nullptr;
}
}  // namespace

// Back to normal game speed, unless the run stays where it is under an open window: without the
// start scene nothing restarts or quits, and a paused or ended run must stay stopped.
void GameRunner::normalSpeedUnlessStopped(bool leaving) {
  if (!leaving && plat::Time::scale() == 0) return;
  plat::Time::setScale(1);
  plat::Time::setFixedDelta(kPhysicsStep);
}

void GameRunner::Restart() {
  // Stored back so that start() of the next run picks up settings changed in this one.
  StaticValue::gameSet = gameSettings;
  MissionSceneSwitch* s = sceneSwitch();
  // The scene to restart is the second loaded one, so with fewer than two there is nothing to
  // name.
  if (plat::World::current().sceneCount() < 2) s = nullptr;
  if (s) s->restartScene(plat::World::current().sceneAt(1).name(), 4);
  normalSpeedUnlessStopped(s != nullptr);
  // Without a switch the run stays on screen, so its sounds and light maps must stay too.
  if (!s) return;
  if (MissionView* v = view()) v->onRestart();
  removeNightLightMaps();
}

// Leaves the run for the scene switch's target. Unlike Restart, it clears the light maps, sounds
// and people even when there is no switch.
void GameRunner::Quit() {
  StaticValue::gameSet = gameSettings;
  MissionSceneSwitch* s = sceneSwitch();
  if (s) s->loadSceen(2, object().scene() ? object().scene()->name() : "");
  if (auto* lighting = getComponent<DayTimeLightMapsSet>()) lighting->RemoveLightMaps();
  normalSpeedUnlessStopped(s != nullptr);
  audioGameRun.RemoveAudio();
  UnloadTensSound();
  if (MissionView* v = view()) v->RemoveSounds();
  for (auto& e : allTargetsOnMap) {
    if (e.target) plat::destroy(e.target->object());
    // The entries stay in the list with an empty target, so loops such as setTargetInfo skip them
    // and IDs keep their place.
    e.target.reset();
  }
  RemoveAllAudioSistemDel.invoke();
}

void GameRunner::StartGameAnimations(bool enabled) {
  if (MissionView* v = view()) v->ShowHandsAndGun(enabled);
}

void GameRunner::MuteBackgroundMusic(bool mute) {
  if (!backgroundAudioSource) return;
  // The source may have been stopped by the music setting or the end of an alarm, so it is started
  // before the mute is set.
  if (!backgroundAudioSource->isPlaying()) backgroundAudioSource->play();
  backgroundAudioSource->setMute(mute);
}

void GameRunner::SetVisibleZoomSlider(bool visible) {
  if (MissionView* v = view()) v->SetVisibleZoomSlider(visible);
}

void GameRunner::UnloadTensSound() {
  // Only the audio data is released; tenseSound still points to the clip.
  if (tenseSound) tenseSound->unloadAudioData();
}
