#pragma once
// The visible tracer bullet that flies from the scope when the rifle is loaded with tracer
// bullets. It flies straight on screen while each physics step tests its (slightly rising, then
// falling) path for a hit; it stops on the first hit and is removed half a second later. A tracer
// that meets nothing is removed after five seconds of flight.

#include <string_view>
#include <vector>

#include "platform/physics/raycast_hit.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class BulletEjected : public plat::ComponentT<BulletEjected> {
 public:
  static constexpr std::string_view kTypeName = "BulletEjected";
  static constexpr float kRiseDegrees = 1;   // the hit path starts this much above the scope's axis
  static constexpr float kSpeedDivisor = 3;  // world units are metres / 3
  static constexpr float kRemoveAfterHitSeconds = 0.5f;
  static constexpr float kPlainBulletSeconds = 2;
  static constexpr float kMaxFlightSeconds = 5;

  plat::Ref<plat::GameObject> incendiaryParticle;  // sparks of an incendiary tracer's hit
  plat::Vec3 shootDir;
  float speed = 0;  // world units per second
  plat::Ref<plat::GameObject> localTransform;
  float gravity = 19.6f;
  plat::Vec3 bulletStartPos;
  plat::Vec3 bulletStartForward;
  bool isInitialiyed = false;
  float bulletTime = -1;
  float currentTime = -1;
  float prevTime = -1;
  plat::Ref<plat::Component> gunSc;
  std::vector<plat::Vec3> points;
  bool bHitSomething = false;
  bool useGravity = false;
  plat::Vec2 wind;
  bool useWind = false;
  bool incinedary = false;
  bool incendiaryFlesh = false;  // the hit effect was shown
  bool tracer = false;
  plat::Vec3 hit;  // where it struck
  plat::Vec3 currentPoint;
  plat::Vec3 prevPoint;
  plat::Vec3 nextPoint;
  float nexTime = 0;

  // startPos: the scope camera; bulletSpeed in metres per second.
  void Intialaye(plat::Transform& startPos, float bulletSpeed, plat::Component* gun, bool isTracer,
                 bool isIncinedary, bool withGravity, bool withWind);
  // The hit-test path at s seconds after the first physics step.
  plat::Vec3 pointAt(float s) const;

  void update() override;
  void fixedUpdate() override;
  void visitFields(plat::FieldVisitor& v) override;

 private:
  void onHit(const plat::RaycastHit& h);
  bool flying() const { return isInitialiyed && !bHitSomething; }
};
