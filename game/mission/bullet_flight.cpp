// gunScript: the bullet's flight, penetration rolls, hit processing, blood, points and popups.

#include <cmath>

#include "game/mission/game_runner.h"
#include "game/mission/gun_script.h"
#include "game/mission/objects_on_map.h"
#include "game/profile/find.h"
#include "game/targets/ports/mission_view.h"
#include "game/targets/ports/shot_reactors.h"
#include "game/targets/target2.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

using plat::Vec3;

namespace {
// Searches the object and then its parents for the first living component that implements I, so a
// collider on a child finds the component of the whole thing. Gives null when there is none.
template <class I>
I* reactorOn(plat::GameObject& o) {
  for (plat::GameObject* p = &o; p; p = p->parentObject())
    for (auto& c : p->components())
      if (c->alive())
        if (auto* r = dynamic_cast<I*>(c.get())) return r;
  return nullptr;
}

// Looks on the root first and then on the parent found by "Target", for people placed below
// another root. Null means the object belongs to no person.
Target2* personOf(plat::GameObject& o) {
  if (auto* t = o.transform().root().object().getComponent<Target2>()) return t;
  if (plat::Transform* p = find::findParent("Target", o.transform()))
    return p->object().getComponent<Target2>();
  return nullptr;
}
}  // namespace

// A higher number makes a passing roll more likely: iron has 2, wood 3, arms and legs 6. Window,
// Target and Untagged have both flags off, so calculateCanPenetrate lets the bullet through
// without reading their number.
gunScript::MaterialChance gunScript::addChanceToPanetrateMaterial(std::string_view tag) {
  if (tag == "Wood") return {3, true, true};
  if (tag == "Wall" || tag == "Concrit") return {1, true, true};
  if (tag == "Iron") return {2, true, true};
  if (tag == "allMaterjals") return {4, true, false};
  if (tag == "Head" || tag == "Body") return {5, true, false};
  if (tag == "Arms" || tag == "Legs") return {6, true, false};
  if (tag == "Window") return {10, false, false};
  if (tag == "Target" || tag == "Untagged") return {0, false, false};
  return {0, true, false};
}

// The highest draw that still passes. Wood (3) with 2 walls, an armour bonus of 3 and 1 surface
// counted gives 7. Each counted surface lowers it by one, but it stays at least 1.
int gunScript::penetrationBound(int c, int walls, int armour, int count) {
  int a = c + walls + armour - count;
  return a < 2 ? 1 : a;
}

void gunScript::calculateCanPenetrate(Flight& f, std::string_view tag) {
  MaterialChance m = addChanceToPanetrateMaterial(tag);
  if (m.rough) ++f.countHitRuoghtObject;
  if (!m.roll) {
    // No roll: the bullet goes on and the surface does not count against the limit.
    f.canCalculatePenetration = false;
    // Cancels the one the caller adds after this call, so the count ends where it was.
    f.count -= 1;
    f.goDeeper = true;
    return;
  }
  int r = draw();
  f.goDeeper = r <= penetrationBound(m.c, f.tempcanGoTroughtNumWalls, f.armordPircingMoreChance, f.count);
}

// A "Target" collider does no damage; it only notes whose surroundings the bullet passed through.
void gunScript::rememberNearMiss(Flight& f, plat::GameObject& o) {
  f.setTargetSuspisious = true;
  f.lastHidenTarget = personOf(o);
}

// Waits out the flight time, then settles the whole shot at once along a straight line. The first
// surface is handled here, later ones by HitTarget, and all share one Flight record.
plat::Routine gunScript::simulateBulletTravelInSpace(float flightTime, Vec3 origin, Vec3 direction) {
  countDoublekill = 0;
  co_await plat::waitSeconds(flightTime);
  // The effect record is looked up once and kept; while there is no runner the flag stays off, so
  // the next shot tries again.
  if (!spownEffectLooked_ && runner()) {
    spownEffect_ = runner()->FindProjectailc(bulletIngun);
    spownEffectLooked_ = true;
  }
  Flight f;
  f.tempcanGoTroughtNumWalls = canGoTroughtNumWalls;
  auto kind = bulletIngun;
  f.armordPircingMoreChance =
      (kind == sameInfo::bullet::armorPiercing || kind == sameInfo::bullet::armorPiercingIncendiary ||
       kind == sameInfo::bullet::armorPiercingIncendiaryTracer)
          ? 3
          : 0;
  auto first = plat::Physics::raycast(origin, direction);
  if (first) {
    plat::RaycastHit hit = *first;
    plat::GameObject& o = hit.object();
    std::string tag = o.tag();
    if (objectsOnMap::findHitItemToGoLook(tag)) {
      if (GameRunner* r = runner()) r->findClosestTargetAndSendToPoint(hit.point);
      hitTargetPartAndDoDamage(o, direction, hit, f.countHitRuoghtObject, true);
    } else if (tag == "Target") {
      rememberNearMiss(f, o);
    } else if (&o != f.lastHitObject) {
      f.lastHitObject = &o;
      f.lastHitObjectRef = o;
      hitTargetPartAndDoDamage(o, direction, hit, f.countHitRuoghtObject, true);
      f.hitTarget = true;
    }
    calculateCanPenetrate(f, tag);
    f.count += 1;
    // An armour bonus lets the bullet test one more surface even when the first roll failed.
    if (f.goDeeper || f.armordPircingMoreChance > 0) {
      Vec3 from = hit.point;
      // The first surface already counts as 1, so with a limit of 3 the loop takes two more
      // counted surfaces. A window adds nothing to the count.
      do {
        auto next = plat::Physics::raycast(from, direction);
        if (!next) break;
        plat::RaycastHit h = *next;
        if (!HitTarget(f, h, direction)) break;
        // Starts the next ray 0.125 units past the surface, so it does not begin on the one just
        // hit.
        from = h.point + direction * 0.125f;
        f.count += 1;
      } while (f.goDeeper && f.count < f.tempcanGoTroughtNumWalls);
    }
  }
  if (f.setTargetSuspisious && !f.hitTarget && f.lastHidenTarget)
    f.lastHidenTarget->SetTargetSuspicion(true, false);
}

// Handles one surface behind the first and tells whether the bullet goes on. The same collider met
// twice in a row is damaged once, though it is rolled for again.
bool gunScript::HitTarget(Flight& f, const plat::RaycastHit& hit, Vec3 direction) {
  f.canCalculatePenetration = true;
  plat::GameObject& o = hit.object();
  std::string tag = o.tag();
  if (tag == "Target") {
    rememberNearMiss(f, o);
  } else if (!(f.lastHitObjectRef && f.lastHitObject == &o)) {
    f.lastHitObject = &o;
    f.lastHitObjectRef = o;
    f.hitTarget = hitTargetPartAndDoDamage(o, direction, hit, f.countHitRuoghtObject, false);
  }
  calculateCanPenetrate(f, tag);
  return f.goDeeper;
}

void gunScript::impactEffect(const plat::Ref<plat::GameObject>& tpl, const plat::RaycastHit& hit) {
  if (!tpl) return;
  Vec3 at = hit.point - Vec3{0, 0.01f, 0.01f};
  // Turns the effect's forward axis to the surface normal, so it faces out of the surface.
  plat::GameObject& e = plat::instantiate(*tpl, at, plat::Quat::fromToRotation(Vec3::forward(), hit.normal));
  plat::destroy(e, 1);
}

void gunScript::showFlashEffect(Vec3 point) {
  // Index 1 is the incendiary flag; other kinds show no flash.
  if (!bulletProjectails::findBulletStatus(bulletIngun)[1]) return;
  // A kind without a record has no flash.
  if (!spownEffect_ || spownEffect_->projectails.empty() || !spownEffect_->projectails.back()) return;
  plat::instantiate(*spownEffect_->projectails.back(), point, plat::Quat::identity());
}

// Applies one hit in order: the person's state, the reaction by tag, the push or flash, then the
// points. Returns true only if the hit person was alive on arrival.
bool gunScript::hitTargetPartAndDoDamage(plat::GameObject& hitObject, Vec3 direction,
                                         const plat::RaycastHit& hit, int countHitRuoghtObject,
                                         bool showParticleEffect) {
  bool struck = false;
  bool wasDead = false;
  plat::Ref<Target2> person = personOf(hitObject);
  plat::Ref<plat::Rigidbody> part = hit.rigidbody();
  std::string tag = hitObject.tag();
  onHit.invoke(hitObject, person.get());
  if (person) {
    lastHitedTargetBody = person;
    if (person->isDead) {
      person->startRoutine(person->setBeckRigidBodyOfTargetToCinematic());
      // Noted before the die operation below can change isDead, so a body that was already dead
      // earns nothing.
      wasDead = true;
    } else {
      hitTargetAndShowBlod(*person, hitObject, direction);
      struck = true;
    }
  }
  // Stays at -1 for surfaces that give no points.
  int p = -1;
  bool flash = false;
  GameRunner* r = runner();
  if (person && (tag == "Head" || tag == "Body" || tag == "Arms")) {
    p = person->dieOperation(tag == "Head" ? 0 : tag == "Body" ? 1 : 2, true, false);
  } else if (person && tag == "Legs") {
    p = person->hitInLegs(3, true);
  } else if (tag == "Wood" || tag == "Concrit" || tag == "Iron") {
    if (r) {
      impactEffect(tag == "Wood" ? r->woodHole : tag == "Concrit" ? r->concritHole : r->ironHole, hit);
      if (tag == "Iron" && showParticleEffect) impactEffect(r->ironSarks, hit);
    }
    flash = tag != "Wood";
  } else if (tag == "Wall") {
    flash = true;
  } else if (tag == "ElectricBox") {
    // The box's component sits on the collider's own object.
    for (auto& c : hitObject.components())
      if (auto* b = dynamic_cast<ElectricBoxShotReactor*>(c.get())) {
        b->setElectricBoxDestroyed();
        break;
      }
    flash = true;
  } else if (tag == "Barrel") {
    if (auto* b = reactorOn<BarrelShotReactor>(hitObject)) b->setBarrelDastroyed(true);
    flash = true;
  } else if (tag == "Lamp") {
    if (auto* l = reactorOn<LampShotReactor>(hitObject)) l->destroyLamp();
    flash = true;
    // A lamp is worth 5 points, below the 10 needed for a bonus.
    p = 5;
  } else if (tag == "Window") {
    if (auto* w = reactorOn<WindowShotReactor>(hitObject))
      w->setWindowDastroyed(hitObject, r ? r->glassHole.get() : nullptr, hit);
  } else if (tag == "DropObject") {
    if (auto* d = reactorOn<DropObjectShotReactor>(hitObject)) d->onDropObjectHit();
  }

  MissionView* v = view();
  if (person) {
    if (!person->isDead) ++countDoublekill;
    if (person->targStatusInGame == targetStat::targetPosition::civilian) {
      // A civilian costs 10 points and ends the hit here, without a push or a bonus.
      if (v) v->achivedPoints -= 10;
      sendInfoOfScore(-10, "You killed civilian: ");
      return struck;
    }
    if (part) {
      // The push points away from the rifle, and is twice as strong on a dead person.
      Vec3 away = (part->transform().position() - transform().position()).normalized();
      part->addForce(away * (person->isDead ? 1000.f : 500.f), plat::Rigidbody::ForceMode::Acceleration);
    }
  } else if (flash) {
    showFlashEffect(hit.point);
  }

  if (wasDead || p <= 0) return struck;
  int b = 0;
  std::string text;
  if (p >= 10) {
    // countHitRuoghtObject holds the rough surfaces met before this one, since this one is counted
    // after the damage. Two of them and a countDoublekill of 2 give 5 * 2 + 10 * 2 = 30.
    b = 5 * countHitRuoghtObject + (countDoublekill >= 2 ? 10 * countDoublekill : 0);
    if (person && person->callingBodyGuards) {
      b += 20;
      text = "Height risk, calling bodyguards: ";
    }
    if (person && person->isMoving) {
      b += 20;
      // The bodyguard text has precedence, though both bonuses of 20 add up.
      if (text.empty()) text = "Moving target shot: ";
    }
  }
  // achivedPoints gets p alone; the bonus goes into the score message. The points are added before
  // the runner is called.
  if (v) v->achivedPoints += p;
  if (r) r->AchivedAllPointsXP();
  if (text.empty()) text = tag + " shot: ";
  sendInfoOfScore(p + b, text);
  return struck;
}

// Looks for a surface behind the person, with up to three rays tilted slightly downwards. The
// person's single blood object is moved there, so a later hit takes it away from the earlier
// place.
void gunScript::hitTargetAndShowBlod(Target2& person, plat::GameObject& from, Vec3 direction) {
  if (!person.bloodOnGround) return;
  Vec3 start = from.transform().position();
  Vec3 dir = (direction + Vec3{0, -0.1f, 0}).normalized();
  for (int i = 0; i < 3; ++i) {
    // Starting 3 units further along the shot keeps the ray clear of the body.
    auto hit = plat::Physics::raycast(start + direction * 3, dir);
    if (!hit) return;
    if (objectsOnMap::findHitItem(hit->object().tag())) {
      // The small offset keeps the blood from lying exactly in the surface.
      person.bloodOnGround->transform().setPosition(hit->point + Vec3{0, 0.01f, 0.01f});
      person.bloodOnGround->transform().setRotation(plat::Quat::fromToRotation(Vec3::back(), hit->normal));
      return;
    }
    // The surface was not suitable, so the next try starts from that object's position.
    start = hit->transform().position();
  }
}
