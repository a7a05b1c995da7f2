// gunScript: set-up, the trigger pull and the reload.

#include "game/mission/gun_script.h"

#include <cmath>

#include "game/mission/bullet_ejected.h"
#include "game/mission/game_runner.h"
#include "game/mission/play_enum_names.h"
#include "game/profile/find.h"
#include "game/targets/ports/mission_view.h"
#include "game/workshop/bipod_item_info.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"

void gunScript::visitFields(plat::FieldVisitor& v) {
  MainGunClass::visitFields(v);
  v("bulletsInGun", bulletsInGun)("availableBullets", availableBullets)("maxBulletsInGun", maxBulletsInGun)(
      "SelectedBullet", SelectedBullet)("gunTipe", gunTipe)("bulletIngun", bulletIngun)("gunPover", gunPover)(
      "bulletSpeed", bulletSpeed)("itemsToHide", itemsToHide)("TimeToShoot", TimeToShoot)(
      "scopeCamer", scopeCamer)("tempPosScopeCAm", tempPosScopeCAm)(
      "canGoTroughtNumWalls", canGoTroughtNumWalls)("countDoublekill", countDoublekill);
}

MissionView* gunScript::view() const {
  // The reference found by create wins; the current view is the fallback.
  if (controlCam) return controlCam.get();
  return MissionView::current();
}

GameRunner* gunScript::runner() const {
  if (gameRunner) return gameRunner.get();
  return GameRunner::curent();
}

AllAnimatorSum* gunScript::animations() const { return getComponent<AllAnimatorSum>(); }

// A set penetrationDraw replaces the random roll, which makes penetration repeatable.
int gunScript::draw() { return penetrationDraw ? penetrationDraw() : plat::Random::range(0, 9); }

void gunScript::SetGun(const itemInfo& rifle, std::optional<int> magazineBullets) {
  if (magazineBullets) {
    maxBulletsInGun = *magazineBullets;
  } else {
    char* end = nullptr;
    long n = std::strtol(rifle.bulletsInMag.c_str(), &end, 10);
    // The whole text must be a number: "5" gives 5, while "5 rounds" or an empty text gives 0, a
    // rifle that cannot fire.
    maxBulletsInGun = end && *end == '\0' && !rifle.bulletsInMag.empty() ? int(n) : 0;
  }
  // The magazine starts full without taking anything from availableBullets.
  bulletsInGun = maxBulletsInGun;
  bulletIngun = rifle.bulletType;
  gunPover = rifle.damage;
  bulletSpeed = rifle.bulletSpeedMs;
}

// Call after SetGun, because the wall limit is derived from the damage rating that SetGun stores.
void gunScript::create(const Bullet& selectedBullet) {
  SelectedBullet = selectedBullet;
  GameRunner* r = GameRunner::curent();
  mountParts(r ? r->bipodPointOnGround.get() : nullptr, r ? r->rotateGunOnStart : plat::Vec3{});
  if (!controlCam) {
    // The view controller sits on the rifle's grandparent.
    plat::Transform* p = transform().parent();
    plat::Transform* gp = p ? p->parent() : nullptr;
    if (gp)
      for (auto& c : gp->object().components())
        if (auto* v = dynamic_cast<MissionView*>(c.get())) controlCam = v;
  }
  if (!scopeCamer)
    if (plat::Camera* cam = scopeCamera()) scopeCamer = cam->object();
  // Second choice when the rifle offers no scope camera: a child tagged ScopeCam. If neither
  // exists, shots start from the rifle's own transform.
  if (!scopeCamer)
    if (plat::Transform* t = find::findChildBayTag("ScopeCam", transform())) scopeCamer = t->object();
  if (!tempPosScopeCAm) tempPosScopeCAm = scopeCamer;
  // The fraction is cut off, not rounded: a rating of 2.7 allows 2 walls.
  canGoTroughtNumWalls = int(std::trunc(gunPover));
  gameRunner = r;
}

bool gunScript::weaponFire(float curentTime, int /*vind*/) {
  // The effect record is looked up once, on the first pull that has a runner, and a failed search
  // is remembered too. Changing bulletIngun later does not refresh it.
  if (!spownEffectLooked_ && runner()) {
    spownEffect_ = runner()->FindProjectailc(bulletIngun);
    spownEffectLooked_ = true;
  }
  // Holds the count from before this shot: firing with 5 loaded leaves 5 here and 4 in
  // bulletsInGun. canFire tests this copy.
  bullets = bulletsInGun;
  AllAnimatorSum* a = animations();
  // A refused pull costs no bullet and raises no event. With the default TimeToShoot of 2, a pull
  // 1.5 s after the last shot is refused, as is one during an animation that may not be
  // interrupted.
  if (bullets <= 0 || curentTime < TimeToShoot || (a && !a->getCanPlayAnimation())) return false;
  if (a) a->FireAnimation();
  plat::Transform& start = tempPosScopeCAm ? tempPosScopeCAm->transform() : transform();
  auto props = bulletProjectails::findBulletStatus(bulletIngun);
  // A kind without a record flies without a tracer object.
  if (props[0] && spownEffect_ && !spownEffect_->projectails.empty() && spownEffect_->projectails.front()) {
    plat::GameObject& tracer =
        plat::instantiate(*spownEffect_->projectails.front(), start.position(), start.rotation());
    if (auto* flight = tracer.getComponent<BulletEjected>())
      flight->Intialaye(start, float(bulletSpeed), this, props[0], props[1], false, false);
  }
  // The flight runs separately from the tracer, so a shot without one still strikes. Flight time,
  // origin and direction are taken at the pull, so turning the rifle afterwards does not bend the
  // shot.
  startRoutine(simulateBulletTravelInSpace(flightTime(), start.position(), start.forward()));
  bulletsInGun -= 1;
  onFired.invoke();
  return true;
}

float gunScript::flightTime() const {
  float distance = view() ? view()->distance : 0;
  // A measured distance of 440 at speed 880 gives 0.5 s; with no view the distance is 0 and the
  // bullet strikes without delay.
  return bulletSpeed > 0 ? distance / float(bulletSpeed) : 0;
}

// Despite its name this performs the reload, and returns false with nothing changed when the
// reserve is empty, the magazine is full or an animation blocks it.
bool gunScript::canReload() {
  AllAnimatorSum* a = animations();
  if (availableBullets <= 0 || bulletsInGun >= maxBulletsInGun || (a && !a->getCanPlayAnimation()))
    return false;
  if (a) a->ReloadAnimation();
  // Loaded rounds are kept. With 2 loaded, 30 in reserve and room for 5, the sum is 32, leaving 5
  // and 27; with only 1 in reserve it ends at 3 and 0.
  int t = bulletsInGun + availableBullets;
  if (t <= maxBulletsInGun) {
    bulletsInGun = t;
    availableBullets = 0;
  } else {
    bulletsInGun = maxBulletsInGun;
    availableBullets = t - maxBulletsInGun;
  }
  zoom(!zoomState);
  onReloaded.invoke();
  return true;
}

void gunScript::sendInfoOfScore(int score, const std::string& scoreTextInfo) {
  if (MissionView* v = view()) v->printScore(score, scoreTextInfo);
}

void gunScript::ShowGui() {
  if (MissionView* v = view()) v->onEndOfReload();
}

void gunScript::playSound(plat::AudioClip* clip) {
  if (MissionView* v = view()) v->playSound(clip);
}

void gunScript::playAnimationsOnGun() {
  for (auto& c : object().components())
    if (auto* a = dynamic_cast<AllAnimatorSum*>(c.get())) {
      a->StartAnimationAnimation();
      break;
    }
  if (bipodOnGun)
    if (auto* b = bipodOnGun->getComponent<BipodItemInfo>()) b->onStart();
}

void gunScript::HideItems(bool hide) {
  for (auto& o : itemsToHide)
    if (o) o->setActive(!hide);
}
