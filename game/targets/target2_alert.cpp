// Target2: sight, suspicion, panic, telling and calling bodyguards, hiding, wounds and death, and
// the status icon.

#include "game/targets/ports/map_runner.h"
#include "game/targets/target2.h"
#include "game/targets/walking_character.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

using plat::Vec3;
using Role = targetStat::targetPosition;

// ---------------------------------------------------------------- sight

void Target2::sightCheck() {
  // One body is enough: while dedPerson is set, the person looks for no other.
  if (dedPerson) return;
  float now = float(plat::Time::time());
  if (now - TimeToFindTarget < checkForNextTargetTime) return;
  Vec3 own = transform().position();
  auto found = plat::Physics::overlapSphere(own, viewRadius, plat::LayerMask(targetMask));
  plat::GameObject* lastRoot = nullptr;
  for (plat::Collider* c : found) {
    plat::GameObject& root = c->transform().root().object();
    if (&root == &object() || !root.compareTag("Target")) continue;
    if (&root == lastRoot) continue;
    lastRoot = &root;
    Vec3 d = (c->transform().position() - own).normalized();
    if (!(Vec3::angle(transform().forward(), d) < viewAngle)) continue;
    // The ray decides, not the overlap: it starts a third of a unit ahead, and whatever it strikes
    // is judged, so a wall in between hides a corpse.
    auto hit = plat::Physics::raycast(own + d / 3, d);
    if (!hit) continue;
    plat::GameObject& hitRoot = hit->transform().root().object();
    if (&hitRoot == &object()) continue;
    if (auto* seen = hitRoot.getComponent<Target2>(); seen && seen->isDead) {
      PanicProtocol(&hitRoot);
      dedPerson = hitRoot;
      break;
    }
  }
  TimeToFindTarget = now;
}

// ---------------------------------------------------------------- panic and bodyguards

void Target2::PanicProtocol(plat::GameObject* deadPerson) {
  if (isDead) return;
  // A bodyguard goes to the body itself and faces it; anyone else heads for the closest bodyguard
  // the runner finds, or hides when there is none.
  if (targStatusInGame == Role::bodyguard) {
    if (agent) agent->setStoppingDistance(2);
    if (!deadPerson) return;
    targetPoint = deadPerson->transform().position();
    alertPlayer = 2;
    AlartCanvasActive(alertImg);
    animationOnPoint = Stops::onReachPintAnimation::lookPlayer;
    Vec3 to = targetPoint - transform().position();
    to.y = 0;
    if (to.sqrMagnitude() > 0) rotateOnPoint = plat::Quat::lookRotation(to.normalized());
    SetTargetDestination(targetPoint);
    return;
  }
  // The level goes first: AlartCanvasActive returns before updating the rank and the runner while
  // alertPlayer is 0.
  alertPlayer = 2;
  AlartCanvasActive(ExclamationPointImg);
  if (agent) agent->setStoppingDistance(3);
  if (!hitinLeag) {
    if (agent) agent->setSpeed(runSpeed);
    setAnimBool("PanicProtocol", true);
  }
  normalPersonGoToBodyguard = true;
  animationOnPoint = Stops::onReachPintAnimation::Nothing;
  MapRunner* r = runner();
  Target2* guard =
      r ? dynamic_cast<Target2*>(r->findClosestBodyguard(transform().position(), 1000000)) : nullptr;
  if (!guard) {
    hideAndSik(0, true, false);
    return;
  }
  targetPoint = guard->transform().position();
  SetTargetDestination(targetPoint);
  closestGuard = guard->object();
  startRoutine(updateBodiguardPosition(1));
}

// The guard may move, so the goal is looked up anew every t seconds. The loop ends when
// onTriggerEnter reports contact, on death, or when no guard is found, which sends the person to
// hide.
plat::Routine Target2::updateBodiguardPosition(float t) {
  while (!nextToBodyguard) {
    co_await plat::waitSeconds(t);
    if (isDead || nextToBodyguard) co_return;
    MapRunner* r = runner();
    Target2* guard =
        r ? dynamic_cast<Target2*>(r->findClosestBodyguard(transform().position(), 1000000)) : nullptr;
    if (!guard) {
      hideAndSik(0, true, false);
      co_return;
    }
    SetTargetDestination(guard->transform().position());
    closestGuard = guard->object();
  }
}

// Only someone looking for a guard reacts, and only to a living guard who does not know of a body
// yet. Setting nextToBodyguard ends the chase in updateBodiguardPosition; clearing
// normalPersonGoToBodyguard keeps further contacts from starting the talk again.
void Target2::onTriggerEnter(plat::Collider& other) {
  if (!normalPersonGoToBodyguard || isDead) return;
  plat::GameObject& o = other.object();
  if (&o.transform().root().object() == &object()) return;
  if (!o.compareTag("Target")) return;
  auto* guard = o.getComponent<Target2>();
  if (!guard || guard->isDead || guard->targStatusInGame != Role::bodyguard || guard->ProtocolPenic()) return;
  nextToBodyguard = true;
  personTalkingTo = guard;
  normalPersonGoToBodyguard = false;
  if (MapRunner* r = runner()) r->stopGuard(closestGuard.get(), dedPerson.get(), &object());
  callAllBodyguards = false;
  if (agent) agent->setStoppingDistance(5);
  if (dedPerson) targetPoint = dedPerson->transform().position();
  alertPlayer = 2;
  startRoutine(checkIfPersonTolkingToIsAlive(11));
}

// Checks the guard once a second; with t = 11 the talk lasts about 11 seconds before the person
// heads for the body.
plat::Routine Target2::checkIfPersonTolkingToIsAlive(int t) {
  for (int i = 0; i < t; ++i) {
    co_await plat::waitSeconds(1);
    if (isDead) co_return;
    if (!personTalkingTo || personTalkingTo->isDead) {
      personTalkingTo.reset();
      // Has to be cleared before PanicProtocol, otherwise the new chase loop would end at once and
      // the goal would not be refreshed.
      nextToBodyguard = false;
      PanicProtocol(dedPerson.get());
      co_return;
    }
  }
  startRoutine(setDestinationAftertSec(0));
}

plat::Routine Target2::setDestinationAftertSec(float t) {
  co_await plat::waitSeconds(t);
  if (isDead) co_return;
  SetTargetDestination(dedPerson.get());
}

// The guard's side of the talk: halted, it listens for int(t) seconds, so 10.9 means 10 checks.
// Setting dedPerson first stops its own sight checks and makes onTriggerEnter turn away other
// callers. If the caller dies, the guard hides instead of going to the body.
plat::Routine Target2::stopGuard(plat::Ref<plat::GameObject> deadPerson,
                                 plat::Ref<plat::GameObject> callPerson, float t) {
  if (isDead) co_return;
  dedPerson = deadPerson;
  if (anim && anim->enabled()) anim->setFloat("Forward", 0);
  agentMoveOnPoint(true);
  if (!hitinLeag && agent) agent->setSpeed(runSpeed);
  plat::Ref<Target2> talking = callPerson ? callPerson->getComponent<Target2>() : nullptr;
  for (int i = 0; i < int(t); ++i) {
    co_await plat::waitSeconds(1);
    if (isDead) co_return;
    if (!talking || talking->isDead) {
      agentMoveOnPoint(false);
      setAnimBool("Hide", true);
      SetTargetDestination(transform().position());
      hideAndSik(8, true, false);
      co_return;
    }
  }
  if (isDead) co_return;
  setAnimBool("Hide", true);
  agentMoveOnPoint(false);
  PanicProtocol(deadPerson.get());
}

// ---------------------------------------------------------------- hiding and calling

void Target2::hideAndSik(float t, bool setAnimationToHide, bool getCall) {
  if (isDead) return;
  alertPlayer = 2;
  AlartCanvasActive(getCall ? CallBodyguardsImg : alertImg);
  startRoutine(setDestinationHideAndSik(t, setAnimationToHide, getCall));
}

// The delays add up: hideAndSik with t = 8 leaves after 10 seconds, 8 plus 2 after the old
// animation is switched off, and getCall puts 2 more in front. A death check follows each wait
// because the person can be shot meanwhile.
plat::Routine Target2::setDestinationHideAndSik(float t, bool setAnimationToHide, bool getCall) {
  if (getCall) {
    agentMoveOnPoint(true);
    setAnimBool("GetCall", true);
    co_await plat::waitSeconds(2);
    if (isDead) co_return;
    setAnimBool("GetCall", false);
    agentMoveOnPoint(false);
  }
  co_await plat::waitSeconds(t);
  if (isDead) co_return;
  startRoutine(PlayAnimationOnPoint(lastAanimationOnPoint, false, 0));
  co_await plat::waitSeconds(2);
  if (isDead) co_return;
  plat::GameObject* point = findClosestPoint();
  // No free hide point left: the person stays where it is, alarmed, and no arrival follows.
  if (!point) co_return;
  if (agent) agent->setStoppingDistance(0);
  if (!hitinLeag && agent) agent->setSpeed(runSpeed);
  targetPoint = point->transform().position();
  for (auto& s : runner()->pointsToHide)
    if (s.targetPoint.get() == point) rotateOnPoint = plat::Quat::euler(s.rotatPosition);
  timeToWaitOnPoint = -1;
  animationOnPoint = Stops::onReachPintAnimation::hide;
  // -2 is no route index but differs from -1, so targetOnPoint handles reaching the hide point as
  // an arrival. callAllBodyguards below then steers that arrival past the hiding branch to the
  // alarm.
  lastVisitedPoint = -2;
  hide = true;
  SetTargetDestination(targetPoint);
  callAllBodyguards = true;
  if (setAnimationToHide) setAnimBool("Hide", true);
}

plat::GameObject* Target2::findClosestPoint() {
  MapRunner* r = runner();
  if (!r) return nullptr;
  int best = -1;
  float bestDistance = 1000000;
  Vec3 own = transform().position();
  for (int i = 0; i < int(r->pointsToHide.size()); ++i) {
    if (r->wisitedHidenPoints.findItem(i)) continue;
    const Stops& s = r->pointsToHide[std::size_t(i)];
    if (!s.targetPoint) continue;
    float d = Vec3::distance(own, s.targetPoint->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (best < 0) return nullptr;
  // Claims the point in the runner's shared list so the next person gets another one; each
  // successful call therefore uses up a hide point.
  r->wisitedHidenPoints.Add(best);
  return r->pointsToHide[std::size_t(best)].targetPoint.get();
}

// The alarm goes out only after t seconds and only if the caller still lives, so with the 10 from
// targetOnPoint the player has ten seconds to stop it.
plat::Routine Target2::callAllBodyGuards(float t) {
  SetAlertTarget(3);
  AlartCanvasActive(CallBodyguardsImg);
  callingBodyGuards = true;
  co_await plat::waitSeconds(t);
  if (!isDead) setAlarm();
}

void Target2::setAlarm() {
  if (MapRunner* r = runner()) r->CallAllBodyguards(*this);
}

// ---------------------------------------------------------------- suspicion

void Target2::SetTargetSuspicion(bool hitTargetAir, bool /*protocolPanic*/) {
  // Suspicion climbs one level at a time, up to 2, and not at all once a body is known. Calls
  // within 0.1 seconds of a counted one are dropped, so several reports of one shot raise the
  // level once.
  if (isDead || !canBeSispissiousAgan || alertPlayer >= 2 || ProtocolPenic()) return;
  alertPlayer += 1;
  canBeSispissiousAgan = false;
  startRoutine(nextTimeToBISuspisious());
  if (alertPlayer == 1) {
    startRoutine(PlayAnimationOnPoint(lastAanimationOnPoint, false, 0));
    AlartCanvasActive(questionMarkImg);
    if (hitTargetAir) startRoutine(allertCancelNotMove(3));
    return;
  }
  if (targStatusInGame == Role::bodyguard && !hide) hideAndSik(0.5f, true, false);
}

plat::Routine Target2::nextTimeToBISuspisious() {
  co_await plat::waitSeconds(0.1f);
  canBeSispissiousAgan = true;
}

plat::Routine Target2::allertCancelNotMove(float t) {
  if (!agent || !agent->isActiveAndEnabled()) co_return;
  agentMoveOnPoint(true);
  co_await plat::waitSeconds(t);
  agentMoveOnPoint(false);
  // Only level 1 fades; a level raised meanwhile stays. The icon goes while the level is still 1,
  // so AlartCanvasActive also resets the rank and tells the runner.
  if (alertPlayer == 1 && !isDead) {
    AlartCanvasActive(nullptr);
    alertPlayer = 0;
    // A goToNextPoint that was waiting may have given up during the alert; -2 makes targetOnPoint
    // handle the stop again and start a new one.
    lastVisitedPoint = -2;
  }
}

void Target2::SetTargetSuspisiousAndGoToPoint(Vec3 p) {
  if (isDead) return;
  startRoutine(SetTargetSuspisiousAndGoToPointTimer(p, onPoint ? 3.f : 0.5f));
}

plat::Routine Target2::SetTargetSuspisiousAndGoToPointTimer(Vec3 p, float t) {
  if (ProtocolPenic()) co_return;
  SetTargetSuspicion(false, false);
  if (!agent || !agent->isActiveAndEnabled()) co_return;
  agentMoveOnPoint(true);
  co_await plat::waitSeconds(t);
  if (isDead) co_return;
  agentMoveOnPoint(false);
  if (ProtocolPenic()) co_return;
  // Remembers the interrupted trip; allertCancel puts these three values back once the spot has
  // been checked.
  lastTargetDestinationPointToGOTo = targetPoint;
  previousAanimationOnPoint = animationOnPoint;
  lastRotateOnPoint = rotateOnPoint;
  animationOnPoint = Stops::onReachPintAnimation::Nothing;
  targetPoint = p;
  lastVisitedPoint = -2;
  Vec3 to = p - transform().position();
  to.y = 0;
  if (to.sqrMagnitude() > 0) rotateOnPoint = plat::Quat::lookRotation(to.normalized());
  SetTargetDestination(p);
  if (agent) agent->setStoppingDistance(0.5f);
}

// Started by targetOnPoint at level 1. The last route index returns to lastVisitedPoint, so
// reaching the old target counts as an arrival and the route carries on.
plat::Routine Target2::allertCancel(float t) {
  co_await plat::waitSeconds(t);
  if (alertPlayer != 1 || isDead) co_return;
  AlartCanvasActive(nullptr);
  alertPlayer = 0;
  animationOnPoint = previousAanimationOnPoint;
  lastVisitedPoint = prevLastVisitedPoint;
  rotateOnPoint = lastRotateOnPoint;
  targetPoint = lastTargetDestinationPointToGOTo;
  co_await plat::waitSeconds(0.5f);
  if (isDead) co_return;
  if (agent) agent->setStoppingDistance(0);
  SetTargetDestination(targetPoint);
}

// ---------------------------------------------------------------- wounds and death

int Target2::hitInLegs(int hitInParts, bool checkOnAnd) {
  if (isDead) return 0;
  if (agent) agent->setSpeed(hitInLegWalkSpeed);
  setAnimBool("HitInLeg", true);
  if (anim && anim->enabled()) anim->play("HitInLeag");
  alertPlayer = 2;
  hitinLeag = true;
  hideAndSik(0, true, false);
  // A leg hit costs 51: from 100 the first leaves 49 and returns 10, the second gives -2 and
  // kills. The hiding routine started above then ends at a death check.
  helth -= 51;
  if (helth > 0) return 10;
  // A leg hit that kills runs the main-objective check like every other killing hit.
  (void)checkOnAnd;
  return setToDead(hitInParts, false, true);
}

int Target2::dieOperation(int hitInPart, bool checkMission, bool checkOnAnd) {
  // Done even for a corpse, so another shot can still move it for five seconds; it earns 0 points.
  setRigidBodyOfTargetToCinematic(false);
  startRoutine(setBeckRigidBodyOfTargetToCinematic());
  if (isDead) return 0;
  helth -= 100;
  if (suspisiousBox) {
    plat::destroy(*suspisiousBox);
    suspisiousBox.reset();
  }
  return setToDead(hitInPart, checkOnAnd, checkMission);
}

int Target2::setToDead(int hitInPart, bool checkOnAnd, bool checkMission) {
  static constexpr int kPoints[] = {50, 40, 20, 10};
  // Lower part numbers are worth more: 1 gives 40, while 4 or -1 is outside the table and gives 0.
  int points = hitInPart >= 0 && hitInPart < 4 ? kPoints[hitInPart] : 0;
  MapRunner* r = runner();
  if (r) r->targetHit(ID, hitInPart, checkMission);
  if (characterControler) characterControler->setEnabled(false);
  if (agent) agent->setEnabled(false);
  if (anim) anim->setEnabled(false);
  // With the level above 0 this can bring back the mission icon through setIconTargetToHit, as
  // isDead is not set yet; the lines below therefore switch the canvas off and clear the picture.
  AlartCanvasActive(nullptr);
  if (canvas) canvas->setActive(false);
  canvasActive = false;
  shownPicture_ = nullptr;
  isDead = true;
  if (r) r->onPersonDied.invoke(*this, hitInPart);
  if (!checkOnAnd && r) r->AchivedAllPoints(ID);
  return points;
}

// Counts overlapping timers so that only the last one freezes the body: hits at 0 and 3 seconds
// give 2, the first timer leaves 1 at 5 seconds, and the second reaches 0 at 8.
plat::Routine Target2::setBeckRigidBodyOfTargetToCinematic() {
  ++timerGrawityStartedCount;
  co_await plat::waitSeconds(5);
  --timerGrawityStartedCount;
  if (timerGrawityStartedCount <= 0) {
    setRigidBodyOfTargetToCinematic(true);
    timerGrawityStartedCount = 0;
  }
}

void Target2::setRigidBodyOfTargetToCinematic(bool set) {
  std::erase_if(components, [](const plat::Ref<plat::Rigidbody>& r) { return !r; });
  if (components.empty())
    // The bodies of the parts below the root; the root's own body carries the agent and stays
    // kinematic, so a dead person's position stays where it fell.
    for (plat::Rigidbody* rb : object().getComponentsInChildren<plat::Rigidbody>(true))
      if (&rb->object() != &object()) components.emplace_back(rb);
  for (auto& rb : components) rb->setKinematic(set);
}

// ---------------------------------------------------------------- status icon

int Target2::rankOfPicture(const plat::Texture* picture, int keep) {
  if (!picture) return 0;
  const std::string& n = picture->name();
  // Compares the texture's own name, so renaming an icon texture makes it fall through to keep.
  if (n == "QuestionMarkpng 1") return 2;
  if (n == "!") return 1;
  if (n == "Alert") return 3;
  if (n == "CallBodiguards") return 4;
  return keep;
}

void Target2::AlartCanvasActive(const plat::Texture* picture) {
  bool visible = picture && !isDead;
  shownPicture_ = visible ? picture : nullptr;
  if (visible && canvas) canvas->setActive(true);
  canvasActive = visible;
  if (alertIcon_) alertIcon_->setActive(visible);
  if (targetInfoImage) targetInfoImage->sprite = picture ? &plat::Sprite::fromTexture(*picture) : nullptr;
  if (alertPlayer == 0) return;
  // The rank is set before setTargetInfo so that the runner can read the new one; the mission icon
  // comes back last and sets it to -1.
  imageRank = rankOfPicture(picture, imageRank);
  if (MapRunner* r = runner()) r->setTargetInfo();
  if (!picture) setIconTargetToHit();
}

void Target2::setIconTargetToHit() {
  if (!targetToHitMission || isDead) return;
  if (canvas) canvas->setActive(enabled());
  canvasActive = enabled();
  if (alertIcon_) alertIcon_->setActive(true);
  if (targetInfoImage)
    targetInfoImage->sprite = targetMissionHit ? &plat::Sprite::fromTexture(*targetMissionHit) : nullptr;
  shownPicture_ = targetMissionHit;
  // -1 lies below the 0 to 4 that rankOfPicture assigns, which tells the mission icon from an
  // alert.
  imageRank = -1;
}

void Target2::setTargetMissionHit(bool v) {
  targetToHitMission = v;
  if (v) setIconTargetToHit();
}
