/*
 * Moves a bullet on screen and tests a computed path for hits in the physics steps. Intialaye has
 * to run first, as both updates do nothing before it. The first physics step sets bulletTime, the
 * zero point of the path, and a hit stops both updates.
 */
#include "game/mission/bullet_ejected.h"

#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

void BulletEjected::visitFields(plat::FieldVisitor& v) {
  v("incendiaryParticle", incendiaryParticle)("shootDir", shootDir)("speed", speed)(
      "localTransform", localTransform)("gravity", gravity)("bulletStartPos", bulletStartPos)(
      "bulletStartForward", bulletStartForward)("isInitialiyed", isInitialiyed)("bulletTime", bulletTime)(
      "currentTime", currentTime)("prevTime", prevTime)("gunSc", gunSc)("points", points)(
      "bHitSomething", bHitSomething)("useGravity", useGravity)("wind", wind)("useWind", useWind)(
      "incinedary", incinedary)("incendiaryFlesh", incendiaryFlesh)("tracer", tracer)("hit", hit)(
      "currentPoint", currentPoint)("prevPoint", prevPoint)("nextPoint", nextPoint)("nexTime", nexTime);
}

void BulletEjected::Intialaye(plat::Transform& startPos, float bulletSpeed, plat::Component* gun,
                              bool isTracer, bool isIncinedary, bool withGravity, bool withWind) {
  bulletStartPos = startPos.position();
  shootDir = startPos.forward();
  bulletStartForward = plat::Quat::angleAxis(-kRiseDegrees, plat::Vec3::right()) * shootDir;
  // 880 metres per second become about 293 world units per second.
  speed = bulletSpeed / kSpeedDivisor;
  gunSc = gun;
  tracer = isTracer;
  incinedary = isIncinedary;
  useGravity = withGravity;
  useWind = withWind;
  isInitialiyed = true;
  transform().setPosition(bulletStartPos);
  // A bullet that is no tracer flies with its children hidden; onHit shows them again if it is
  // incendiary. Its two-second removal comes before the flight limit could.
  if (!tracer) {
    for (int i = 0; i < transform().childCount(); ++i) transform().child(i).object().setActive(false);
    object().world()->destroy(object(), kPlainBulletSeconds);
  }
}

plat::Vec3 BulletEjected::pointAt(float s) const {
  // The drop is gravity times s squared: at 19.6, half a second lowers the path by 4.9 units.
  plat::Vec3 p = bulletStartPos + bulletStartForward * (speed * s) + plat::Vec3::down() * (gravity * s * s);
  if (useWind) {
    p.x += wind.x * s * s;
    p.z += wind.y * s * s;
  }
  return p;
}

void BulletEjected::update() {
  if (!flying()) return;
  if (useGravity) {
    // Before the first physics step bulletTime is -1, and using it would place the bullet far down
    // its path.
    if (bulletTime >= 0) transform().setPosition(pointAt(float(plat::Time::time()) - bulletTime));
  } else {
    transform().translate(shootDir * (speed * plat::Time::delta()));
  }
}

void BulletEjected::fixedUpdate() {
  if (!flying()) return;
  const float now = float(plat::Time::time());
  if (bulletTime < 0) bulletTime = now;
  currentTime = now - bulletTime;
  if (currentTime >= kMaxFlightSeconds) {
    object().world()->destroy(object());
    return;
  }
  nexTime = currentTime + plat::Time::fixedDelta();
  currentPoint = pointAt(currentTime);
  nextPoint = pointAt(nexTime);
  points.push_back(currentPoint);
  // Trigger volumes (doors, hide points, near-miss boxes) do not stop a bullet.
  auto h = plat::Physics::linecast(currentPoint, nextPoint, plat::Layers::DefaultRaycast,
                                   plat::TriggerHits::Ignore);
  // The second test spans two steps, from the previous point to the next one. prevTime is -1 in
  // the first step and 0 in the second, so this begins with the third.
  if (!h && prevTime > 0) {
    prevPoint = pointAt(prevTime);
    h = plat::Physics::linecast(prevPoint, nextPoint, plat::Layers::DefaultRaycast,
                                plat::TriggerHits::Ignore);
  }
  prevTime = currentTime;
  if (h) onHit(*h);
}

void BulletEjected::onHit(const plat::RaycastHit& h) {
  // From here flying() is false, so the bullet stays at the hit point until it is removed.
  bHitSomething = true;
  hit = h.point;
  transform().setPosition(h.point);
  plat::World& world = *object().world();
  world.destroy(object(), kRemoveAfterHitSeconds);
  if (!incinedary || incendiaryFlesh) return;
  incendiaryFlesh = true;
  if (tracer) {
    if (incendiaryParticle) world.instantiate(*incendiaryParticle, &transform());
  } else {
    for (int i = 0; i < transform().childCount(); ++i) transform().child(i).object().setActive(true);
  }
}
