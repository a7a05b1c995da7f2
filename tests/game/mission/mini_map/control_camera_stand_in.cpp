/*
 * Acts as the mission view on a map: start() finds the tagged rifle, loads it and starts the run's
 * timer, update() keeps the aim distance current, and Fire() and Reload() pass their results on to
 * the runner. The runner is looked up afresh in each of these calls and may be absent; the rifle
 * can still fire then.
 */
#include "tests/game/mission/mini_map/control_camera_stand_in.h"

#include "game/mission/game_runner.h"
#include "game/mission/gun_script.h"
#include "game/profile/find.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/time/clock.h"

void ControlCameraStandIn::visitFields(plat::FieldVisitor& v) {
  MissionView::visitFields(v);
  v("gunBulletList", gunBulletList)("minAlowdBullets", minAlowdBullets)("scoreText", scoreText)(
      "arrowsOnScrean", arrowsOnScrean)("dificulty", dificulty);
}

void ControlCameraStandIn::awake() { controlCamera = this; }

void ControlCameraStandIn::onDestroy() {
  // Clears the shared reference only while it still points here, so a view that took it over later
  // keeps it.
  if (controlCamera.get() == this) controlCamera.reset();
}

MainGunClass* ControlCameraStandIn::gun() const { return gun_.get(); }

void ControlCameraStandIn::start() {
  controlCamera = this;
  GameRunner* r = GameRunner::curent();
  if (r && r->gameSettings) dificulty = r->gameSettings->gameDifficulty;
  if (plat::Transform* g = find::findChildBayTag("Gun", transform()))
    gun_ = g->object().getComponent<gunScript>();
  if (gun_) {
    if (rifle) gun_->SetGun(*rifle, magazineBullets);
    Bullet first;
    // Both lists are checked before front(); with no bullet listed the gun is created with a
    // default Bullet.
    if (!gunBulletList.empty() && !gunBulletList.front().avalebleBulletsInGun.empty())
      first = gunBulletList.front().avalebleBulletsInGun.front();
    gun_->controlCam = this;
    gun_->create(first);
  }
  printScore(achivedPoints, "");
  lastShot_ = plat::Time::time();
  minAlowdBullets = r && r->minUsedBullets > 0 ? r->minUsedBullets : -1;
  if (r) r->startTimer();
}

void ControlCameraStandIn::update() {
  if (!gun_ || !gun_->tempPosScopeCAm) return;
  plat::Transform& cam = gun_->tempPosScopeCAm->transform();
  auto hit = plat::Physics::raycast(cam.position(), cam.forward());
  if (!hit) {
    // A ray that meets nothing gives 0. On Easy a wall 25 units away gives 75; on other settings a
    // hit leaves the value unchanged.
    distance = 0;
  } else if (dificulty == GameSettings::gameDiffic::Easy) {
    distance = 3 * hit->distance;
  }
}

bool ControlCameraStandIn::Fire() {
  if (!gun_) return false;
  GameRunner* r = GameRunner::curent();
  bool fired = gun_->weaponFire(float(plat::Time::time() - lastShot_), 0);
  if (fired) {
    lastShot_ = plat::Time::time();
    // Compared before the count rises: with a limit of 3 this runs on the shot fired while
    // usetBullets is already 3. The flag lets it run once, and a limit of -1 means there is none.
    if (minBulletsUset_ && usetBullets == minAlowdBullets && r) {
      minBulletsUset_ = false;
      r->fireBut();
      r->CheckIfAchivedAllPoints();
    }
    ++usetBullets;
    if (r) r->CheckIfAchivedAllPoints();
  }
  if (gun_->bulletsInGun <= 0 && r) r->rotateArrowsOnReload();
  return fired;
}

bool ControlCameraStandIn::Reload() {
  if (!gun_ || !gun_->canReload()) return false;
  if (GameRunner* r = GameRunner::curent()) {
    r->CheckIfAchivedAllPoints();
    r->cancelRotateReloadArrows();
    r->noRealoadBu(false);
  }
  return true;
}

void ControlCameraStandIn::playSound(const plat::AudioClip* clip) {
  GameRunner* r = GameRunner::curent();
  if (!clip || !r || !r->CanPlaySound()) return;
  if (auto* source = getComponent<plat::AudioSource>()) source->playOneShot(*clip);
}

void ControlCameraStandIn::printScore(int score, const std::string& text) {
  scoreText = std::to_string(achivedPoints) + " points";
  if (!text.empty()) popups.push_back(text + std::to_string(score) + " points");
}

bool ControlCameraStandIn::invoke(std::string_view method, std::string_view) {
  // The comma drops the bool: true says the method name was known, not that a shot was fired.
  if (method == "Fire") return Fire(), true;
  if (method == "Reload") return Reload(), true;
  return false;
}
