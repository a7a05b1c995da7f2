#pragma once
// A person on a mission map: a named target, a bodyguard or a civilian. It walks its route of
// stop points, and reacts to the player: suspicion at near misses and impacts, panic at dead
// bodies, telling and calling bodyguards, hiding, limping, dying.

#include <string>
#include <vector>

#include "game/targets/ports/map_person.h"
#include "game/targets/ports/stops.h"
#include "game/targets/ports/target_stat.h"
#include "game/targets/ports/targets_names.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

struct MapRunner;
class WalkingCharacter;

class Target2 : public plat::ComponentT<Target2>, public MapPerson {
 public:
  static constexpr std::string_view kTypeName = "Target2";

  // --- identity and route
  int ID = 0;
  std::vector<Stops> pointsToVisit;
  TargetsNames::name targetName = TargetsNames::name::none;
  int helth = 100;
  targetStat::targetPosition targStatusInGame = targetStat::targetPosition::civilian;
  float viewRadius = 30;
  float viewAngle = 120;  // the full width; halved at start
  int targetMask = -1;    // layer mask of the people layer
  plat::Ref<plat::Image> targetInfoImage;
  int imageRank = 0;
  bool callingBodyGuards = false;
  bool targetToHitMission = false;
  plat::Ref<plat::GameObject> bloodOnGround;
  plat::Ref<WalkingCharacter> characterControler;
  bool isMoving = false;
  plat::Ref<plat::Component> gameRunner;  // the mission runner (a MapRunner); the running one when empty
  plat::Ref<plat::GameObject> canvas;
  const plat::Texture* alertImg = nullptr;
  const plat::Texture* questionMarkImg = nullptr;
  const plat::Texture* ExclamationPointImg = nullptr;
  const plat::Texture* CallBodyguardsImg = nullptr;
  const plat::Texture* targetMissionHit = nullptr;
  plat::Ref<plat::BoxCollider> suspisiousBox;
  plat::Ref<plat::NavAgent> agent;
  plat::Ref<plat::Animator> anim;
  plat::Ref<plat::GameObject> closestGuard, dedPerson;
  plat::Vec3 targetDestinationPoint, lastTargetDestinationPoint, lastTargetDestinationPointToGOTo;
  bool onPoint = false;
  int alertPlayer = 0;
  int lastVisitedPoint = -1;
  int prevLastVisitedPoint = -1;
  bool isDead = false;
  bool nextToBodyguard = false, hide = false, callAllBodyguards = false;
  bool walkingOnstairs = false;
  bool hitinLeag = false;
  plat::Ref<Target2> personTalkingTo;
  bool canBeSispissiousAgan = true;
  bool normalPersonGoToBodyguard = false;
  float TimeToFindTarget = 0;
  float runSpeed = 4, walkOnStairsSpeed = 1, hitInLegWalkSpeed = 1, lastSpeed = 0;
  float timeToWaitOnPoint = 0;
  Stops::onReachPintAnimation animationOnPoint = Stops::onReachPintAnimation::Nothing;
  Stops::onReachPintAnimation lastAanimationOnPoint = Stops::onReachPintAnimation::Nothing;
  Stops::onReachPintAnimation previousAanimationOnPoint = Stops::onReachPintAnimation::Nothing;
  plat::Quat rotateOnPoint, lastRotateOnPoint;
  bool canvasActive = false;
  plat::Vec3 targetPoint;
  bool animationPlaying = false;
  bool onGondola = false;
  float checkForNextTargetTime = 0.3f;
  int timerGrawityStartedCount = 0;
  std::vector<plat::Ref<plat::Rigidbody>> components;

  // --- properties
  bool alert() const { return alertPlayer > 0; }
  int SetAlertTarget() const { return alertPlayer; }
  // Stores v only when the level is below 2 or not below v.
  void SetAlertTarget(int v);
  bool ProtocolPenic() const { return bool(dedPerson); }
  void setTargetMissionHit(bool v);

  // --- hooks
  void start() override;
  void update() override;
  void onTriggerEnter(plat::Collider& other) override;

  // --- movement (routes and stops)
  plat::Routine goToNextPoint(float t);
  plat::Routine setNextPointToGo(float t, int point) override;
  void goToSelectedPoint(int point);
  void findPointAndGoTo();
  void SetTargetDestination(plat::Vec3 p);
  void SetTargetDestination(plat::GameObject* point);
  void targetMove(plat::Vec3 p);
  void agentMove();
  plat::Routine PlayAnimationOnPoint(Stops::onReachPintAnimation a, bool canPlay, float t);
  void agentMoveOnPoint(bool move);
  plat::Routine stopTargetForS(float t) override;
  void walkingONstairs(bool walkingOn);
  plat::Routine targetOnGondola(float t) override;
  plat::Routine targetOfGondola(float t) override;
  void addNewDestinationPoint(plat::GameObject& p);
  bool updateRotatoinOnHidenPoint(plat::GameObject& p);
  const Stops* findPointAndGetInfoOfPoint(plat::GameObject& p) const;
  void UpdatePointInfo(plat::GameObject& p, const Stops& s);
  bool targetMoving() const { return !isMoving; }

  // --- reactions
  void SetTargetSuspicion(bool hitTargetAir, bool protocolPanic);
  void SetTargetSuspisiousAndGoToPoint(plat::Vec3 p) override;
  int dieOperation(int hitInPart, bool checkMission, bool checkOnAnd) override;
  int hitInLegs(int hitInParts, bool checkOnAnd);
  plat::Routine setBeckRigidBodyOfTargetToCinematic();
  void setRigidBodyOfTargetToCinematic(bool set);
  void hideAndSik(float t, bool setAnimationToHide, bool getCall);
  plat::Routine stopGuard(plat::Ref<plat::GameObject> deadPerson, plat::Ref<plat::GameObject> callPerson,
                          float t);
  void setAlarm();
  void PanicProtocol(plat::GameObject* deadPerson);
  void AlartCanvasActive(const plat::Texture* picture);
  void setIconTargetToHit();
  // Rank of a status picture by its name; keep for a name outside the four icons.
  static int rankOfPicture(const plat::Texture* picture, int keep);
  // The person's alert picture as shown ("none" while hidden).
  const plat::Texture* shownPicture() const { return shownPicture_; }
  // The alert board's reset of a dead person: rank 0, no picture.
  void clearShownPicture() {
    shownPicture_ = nullptr;
    imageRank = 0;
  }

  // --- as the map's objects see the person
  bool getIsDead() const override { return isDead; }
  void setIsDead(bool dead) override { isDead = dead; }
  int getID() const override { return ID; }

  void visitFields(plat::FieldVisitor& v) override;

 private:
  void targetOnPoint();
  void walkStep();
  void sightCheck();
  int setToDead(int hitInPart, bool checkOnAnd, bool checkMission);
  void runTo(plat::Vec3 p);
  plat::GameObject* findClosestPoint();
  plat::Routine allertCancelNotMove(float t);
  plat::Routine allertCancel(float t);
  plat::Routine nextTimeToBISuspisious();
  plat::Routine SetTargetSuspisiousAndGoToPointTimer(plat::Vec3 p, float t);
  plat::Routine setDestinationHideAndSik(float t, bool setAnimationToHide, bool getCall);
  plat::Routine updateBodiguardPosition(float t);
  plat::Routine checkIfPersonTolkingToIsAlive(int t);
  plat::Routine setDestinationAftertSec(float t);
  plat::Routine callAllBodyGuards(float t);
  void setAnimBool(std::string_view name, bool v);
  MapRunner* runner() const;

  plat::Ref<plat::GameObject> alertIcon_;  // the "Alert" child of the canvas
  const plat::Texture* shownPicture_ = nullptr;
};
