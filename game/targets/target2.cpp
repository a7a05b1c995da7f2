// Target2: fields, start, the per-frame step, routes and stops, holding, stairs and gondola.

#include "game/targets/target2.h"

#include "game/targets/ports/map_runner.h"
#include "game/targets/walking_character.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/time/clock.h"

using plat::Vec3;

void Target2::visitFields(plat::FieldVisitor& v) {
  v("ID", ID)("pointsToVisit", pointsToVisit)("targetName", targetName)("helth", helth)(
      "targStatusInGame", targStatusInGame)("viewRadius", viewRadius)("viewAngle", viewAngle)(
      "targetMask", targetMask)("targetInfoImage", targetInfoImage)("imageRank", imageRank)(
      "callingBodyGuards", callingBodyGuards)("targetToHitMission", targetToHitMission)("isMoving", isMoving)(
      "gameRunner", gameRunner)("canvas", canvas)("alertImg", alertImg)("questionMarkImg", questionMarkImg)(
      "ExclamationPointImg", ExclamationPointImg)("CallBodyguardsImg", CallBodyguardsImg)(
      "targetMissionHit", targetMissionHit)("onPoint", onPoint)("alertPlayer", alertPlayer)(
      "lastVisitedPoint", lastVisitedPoint)("prevLastVisitedPoint", prevLastVisitedPoint)("isDead", isDead)(
      "nextToBodyguard", nextToBodyguard)("hide", hide)("callAllBodyguards", callAllBodyguards)(
      "walkingOnstairs", walkingOnstairs)("hitinLeag", hitinLeag)(
      "normalPersonGoToBodyguard", normalPersonGoToBodyguard)("runSpeed", runSpeed)(
      "walkOnStairsSpeed", walkOnStairsSpeed)("hitInLegWalkSpeed", hitInLegWalkSpeed)(
      "timeToWaitOnPoint", timeToWaitOnPoint)("animationOnPoint", animationOnPoint)(
      "targetPoint", targetPoint)("onGondola", onGondola)("checkForNextTargetTime", checkForNextTargetTime);
}

MapRunner* Target2::runner() const {
  if (auto* r = dynamic_cast<MapRunner*>(gameRunner.get())) return r;
  return MapRunner::running();
}

// Levels 0 and 1 accept any value; from 2 upward the level can only stay or fall. At 1 a call with
// 3 stores 3, at 2 the same call changes nothing.
void Target2::SetAlertTarget(int v) {
  if (alertPlayer < 2 || alertPlayer >= v) alertPlayer = v;
}

void Target2::start() {
  agent = object().getComponent<plat::NavAgent>();
  anim = object().getComponent<plat::Animator>();
  characterControler = object().getComponent<WalkingCharacter>();
  setRigidBodyOfTargetToCinematic(true);
  if (canvas)
    if (plat::Transform* icon = canvas->transform().find("Alert")) alertIcon_ = icon->object();
  if (alertIcon_) alertIcon_->setActive(false);
  if (!targetInfoImage && alertIcon_) targetInfoImage = alertIcon_->getComponent<plat::Image>();
  if (!isDead) startRoutine(goToNextPoint(0));
  suspisiousBox = object().getComponent<plat::BoxCollider>();
  if (targetToHitMission) setIconTargetToHit();
  // sightCheck compares with the angle from the forward direction, which is half the width: 120
  // becomes 60. Running start twice would halve it again.
  viewAngle /= 2;
  checkForNextTargetTime = plat::Random::range(0.3f, 0.5f);
  if (onGondola && agent) agent->setEnabled(false);
}

void Target2::update() {
  if (isDead) return;
  if (canvasActive && canvas)
    if (plat::Camera* cam = plat::Camera::main()) {
      Vec3 to = cam->transform().position() - canvas->transform().position();
      if (to.sqrMagnitude() > 0)
        canvas->transform().setRotation(plat::Quat::lookRotation(to.normalized()) *
                                        plat::Quat::euler(0, 180, 0));
    }
  agentMove();
  sightCheck();
}

// Feeds the agent's wanted velocity to the character and, if a stop animation still plays,
// switches it off so the person does not walk while sitting or leaning.
void Target2::walkStep() {
  if (characterControler && agent) characterControler->Move(agent->desiredVelocity());
  onPoint = false;
  isMoving = true;
  if (animationPlaying) startRoutine(PlayAnimationOnPoint(lastAanimationOnPoint, false, 0));
}

void Target2::agentMove() {
  if (isDead || onGondola) return;
  if (agent && agent->isActiveAndEnabled() && agent->remainingDistance() > agent->stoppingDistance()) {
    walkStep();
    return;
  }
  targetOnPoint();
}

// Runs in frames where the agent is not under way, yet handles an arrival once: lastVisitedPoint
// is set to -1 afterwards, and a route index, or -2 for a place off the route, arms it again.
void Target2::targetOnPoint() {
  if (lastVisitedPoint == -1) {
    if (characterControler) characterControler->Move(Vec3::zero());
    return;
  }
  Vec3 pos = transform().position();
  Vec3 offset{pos.x - targetPoint.x, 0, pos.z - targetPoint.z};
  float stop = agent ? agent->stoppingDistance() : 0;
  // Height is ignored and each axis is tested by itself: with a stopping distance of 0.5, offsets
  // 0.4 and -0.3 count as arrived, 0.6 on either axis does not. With 0 only the equality test can
  // succeed.
  bool arrived = offset == Vec3::zero() || (std::fabs(offset.x) < stop && std::fabs(offset.z) < stop);
  if (!arrived) {
    walkStep();
    return;
  }
  if (characterControler) characterControler->Move(Vec3::zero());
  onPoint = true;
  isMoving = false;
  lastVisitedPoint = -1;
  if (characterControler)
    characterControler->startRoutine(
        characterControler->RotateToNextPosition(rotateOnPoint, plat::Ref<Target2>(this)));
  startRoutine(PlayAnimationOnPoint(animationOnPoint, true, 1));
  MapRunner* r = runner();
  // The order of the branches matters. Level 1 is a suspicion that now fades; with no body known
  // and no hiding the route goes on; a known body sends the person to hide; after that a bodyguard
  // raises the alarm, and anyone else calls GameOver if neither guard nor target lives.
  if (alertPlayer == 1) {
    startRoutine(allertCancel(5));
  } else if (!dedPerson && !hide) {
    startRoutine(goToNextPoint(timeToWaitOnPoint));
  } else if (dedPerson && !callAllBodyguards) {
    bool guard = targStatusInGame == targetStat::targetPosition::bodyguard;
    hideAndSik(guard ? 8.f : 1.f, !guard, false);
  } else if (targStatusInGame == targetStat::targetPosition::bodyguard) {
    startRoutine(callAllBodyGuards(10));
  } else if (r && !r->findAliveBodyGuard() && !r->findAliveTarget()) {
    r->GameOver(10, true);
  }
}

// Ends the stop animation three seconds before leaving: t = 10 waits 7, clears it, then waits 3.
// For t up to 3 the second wait is 0. An alert or death during the first wait drops the trip, so
// whatever ends the alert has to restart the route.
plat::Routine Target2::goToNextPoint(float t) {
  co_await plat::waitSeconds(t - 3);
  if (alertPlayer > 0 || isDead) co_return;
  startRoutine(PlayAnimationOnPoint(lastAanimationOnPoint, false, 0));
  co_await plat::waitSeconds(t - 3 > 0 ? 3.f : 0.f);
  findPointAndGoTo();
}

plat::Routine Target2::setNextPointToGo(float t, int point) {
  co_await plat::waitSeconds(t - 3);
  if (alertPlayer > 0 || isDead) co_return;
  startRoutine(PlayAnimationOnPoint(lastAanimationOnPoint, false, 0));
  co_await plat::waitSeconds(t - 3 > 0 ? 3.f : 0.f);
  goToSelectedPoint(point);
}

// Loads the whole stop into the fields targetOnPoint reads on arrival. prevLastVisitedPoint keeps
// the index after lastVisitedPoint is reset, so findPointAndGoTo can avoid it.
void Target2::goToSelectedPoint(int point) {
  if (alertPlayer > 0 || pointsToVisit.empty()) return;
  // An index outside the route is ignored.
  if (point < 0 || point >= int(pointsToVisit.size())) return;
  const Stops& s = pointsToVisit[std::size_t(point)];
  if (!s.targetPoint) return;
  lastVisitedPoint = point;
  prevLastVisitedPoint = point;
  timeToWaitOnPoint = s.timTowaitOnPoint;
  animationOnPoint = s.onReachPointAnimation;
  rotateOnPoint = plat::Quat::euler(s.rotatPosition);
  targetPoint = s.targetPoint->transform().position();
  SetTargetDestination(targetPoint);
}

void Target2::findPointAndGoTo() {
  if (alertPlayer > 0 || pointsToVisit.empty()) return;
  int n = int(pointsToVisit.size());
  // A route of one point: after its first visit the person stays idle there (no point differs
  // from the one just visited).
  if (n == 1 && prevLastVisitedPoint == 0) return;
  // The upper bound is included, and the draw repeats until it differs from the last point: with
  // three points and 1 visited last, the result is 0 or 2.
  int pick = plat::Random::range(0, n - 1);
  while (n > 1 && pick == prevLastVisitedPoint) pick = plat::Random::range(0, n - 1);
  goToSelectedPoint(pick);
}

void Target2::SetTargetDestination(Vec3 p) {
  if (isDead) return;
  targetDestinationPoint = p;
  if (p != lastTargetDestinationPoint || p == Vec3::zero()) {
    lastTargetDestinationPoint = p;
    targetMove(p);
  }
}

void Target2::SetTargetDestination(plat::GameObject* point) {
  if (!point) return;
  SetTargetDestination(point->transform().position());
}

void Target2::targetMove(Vec3 p) {
  if (isDead || onGondola) return;
  if (agent && agent->isActiveAndEnabled()) agent->setDestination(p);
}

void Target2::setAnimBool(std::string_view name, bool v) {
  if (!name.empty() && anim && anim->enabled()) anim->setBool(name, v);
}

// Stores the animation so that a later call with canPlay false can switch off the same parameter;
// Nothing has an empty name, which setAnimBool ignores.
plat::Routine Target2::PlayAnimationOnPoint(Stops::onReachPintAnimation a, bool canPlay, float t) {
  co_await plat::waitSeconds(t);
  animationPlaying = canPlay;
  setAnimBool(Stops::parameterOf(a), canPlay);
  lastAanimationOnPoint = a;
}

// True halts the agent and marks the person as standing; false releases it. With a missing or
// disabled agent nothing changes.
void Target2::agentMoveOnPoint(bool move) {
  if (!agent || !agent->isActiveAndEnabled()) return;
  agent->setStopped(move);
  onPoint = move;
}

plat::Routine Target2::stopTargetForS(float t) {
  agentMoveOnPoint(true);
  co_await plat::waitSeconds(t);
  agentMoveOnPoint(false);
}

// The flag protects lastSpeed: a second call with true would otherwise save the stair speed as the
// normal one and keep the person slow afterwards.
void Target2::walkingONstairs(bool walkingOn) {
  if (walkingOn && !walkingOnstairs) {
    if (agent) {
      lastSpeed = agent->speed();
      agent->setSpeed(walkOnStairsSpeed);
    }
    walkingOnstairs = true;
  } else if (!walkingOn && walkingOnstairs) {
    if (agent) agent->setSpeed(lastSpeed);
    walkingOnstairs = false;
  }
}

// While onGondola is set, agentMove and targetMove do nothing and the agent is off, so the person
// no longer steers itself until targetOfGondola reverses both.
plat::Routine Target2::targetOnGondola(float t) {
  co_await plat::waitSeconds(t);
  onGondola = true;
  if (agent) agent->setEnabled(false);
}

plat::Routine Target2::targetOfGondola(float t) {
  co_await plat::waitSeconds(t);
  onGondola = false;
  if (agent) agent->setEnabled(true);
}

// Takes the point's facing as it is now; turning the point later needs updateRotatoinOnHidenPoint.
// The wait is random, 10 to 39 seconds.
void Target2::addNewDestinationPoint(plat::GameObject& p) {
  pointsToVisit.emplace_back(p, p.transform().eulerAngles());
}

bool Target2::updateRotatoinOnHidenPoint(plat::GameObject& p) {
  for (auto& s : pointsToVisit)
    if (s.targetPoint.get() == &p) {
      s.rotatPosition = p.transform().eulerAngles();
      return true;
    }
  return false;
}

// The result points into pointsToVisit, so adding a point can invalidate it; null means the point
// is not on the route.
const Stops* Target2::findPointAndGetInfoOfPoint(plat::GameObject& p) const {
  for (auto& s : pointsToVisit)
    if (s.targetPoint.get() == &p) return &s;
  return nullptr;
}

void Target2::UpdatePointInfo(plat::GameObject& p, const Stops& s) {
  for (auto& e : pointsToVisit)
    if (e.targetPoint.get() == &p) {
      e = s;
      return;
    }
}
