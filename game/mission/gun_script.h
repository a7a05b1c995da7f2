#pragma once
// The rifle in a mission: magazine and reserve, the trigger pull, the bullet's flight along the
// scope's axis, penetration through surfaces, what the bullet does to people and objects, points
// and popup texts, and the reload.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/mission/all_animator_sum.h"
#include "game/mission/animated_rifle.h"
#include "game/mission/bullet_projectails.h"
#include "game/mission/bullets.h"
#include "game/mission/main_gun_class.h"
#include "game/workshop/item_info.h"
#include "game/workshop/same_info.h"
#include "platform/core/event.h"
#include "platform/physics/raycast_hit.h"

class GameRunner;
class MissionView;
class Target2;

class gunScript : public plat::ComponentT<gunScript, MainGunClass>, public AnimatedRifle {
 public:
  static constexpr std::string_view kTypeName = "gunScript";

  int bulletsInGun = 0;
  int availableBullets = 30;
  int maxBulletsInGun = 0;
  Bullet SelectedBullet;
  sameInfo::magCopatible gunTipe = sameInfo::magCopatible::all;
  sameInfo::bullet bulletIngun = sameInfo::bullet::normal;
  float gunPover = 0;
  int bulletSpeed = 880;
  std::vector<plat::Ref<plat::GameObject>> itemsToHide;
  float TimeToShoot = 2;
  plat::Ref<MissionView> controlCam;
  plat::Ref<plat::GameObject> scopeCamer;       // the scope camera object
  plat::Ref<plat::GameObject> tempPosScopeCAm;  // shots start here, along its forward axis
  int canGoTroughtNumWalls = 0;
  int countDoublekill = 0;
  plat::Ref<Target2> lastHitedTargetBody;
  plat::Ref<GameRunner> gameRunner;

  // The penetration draw (0..9); tests may set a fixed sequence.
  std::function<int()> penetrationDraw;

  // A shot left the barrel (the magazine already counts it).
  plat::Event<> onFired;
  // The bullet struck an object: the collider's object, and the person it belongs to (or null).
  plat::Event<plat::GameObject&, Target2*> onHit;
  // A reload filled the magazine from the reserve.
  plat::Event<> onReloaded;

  // Takes the rifle's record: magazine size (the magazine's or the rifle's own), bullet kind,
  // damage rating and bullet speed.
  void SetGun(const itemInfo& rifle, std::optional<int> magazineBullets);
  // Start of the run: bullet, animation set, parts, scope camera, wall limit, runner.
  void create(const Bullet& selectedBullet);
  // One trigger pull; curentTime is the time since the last shot. vind is not used.
  bool weaponFire(float curentTime, int vind);
  bool canReload();
  bool canFire() const { return bullets > 0; }
  // Seconds a shot fired now flies before it strikes: the view's measured distance over the
  // bullet speed (a speed of 0 or less strikes at once).
  float flightTime() const;
  void sendInfoOfScore(int score, const std::string& scoreTextInfo);
  void HideItems(bool hide);
  // The opening animation and, with a bipod mounted, the bipod's own start animation.
  void playAnimationsOnGun();

  // What the rifle's animation component asks of the rifle.
  void ShowGui() override;
  void playSound(plat::AudioClip* clip) override;
  int getBulletsInGun() const override { return bulletsInGun; }
  int getMaxBulletsInGun() const override { return maxBulletsInGun; }

  // Material chance of a surface tag: c, whether a roll is made, and whether it counts as a rough
  // surface passed (countHitRuoghtObject).
  struct MaterialChance {
    int c = 0;
    bool roll = true;
    bool rough = false;
  };
  static MaterialChance addChanceToPanetrateMaterial(std::string_view tag);
  // The roll's bound: c + walls + armour bonus − count, raised to 1 when below 2.
  static int penetrationBound(int c, int walls, int armour, int count);

  void visitFields(plat::FieldVisitor& v) override;

 private:
  struct Flight {
    int count = 0;
    int countHitRuoghtObject = 0;
    int tempcanGoTroughtNumWalls = 0;
    bool canCalculatePenetration = true;
    bool goDeeper = false;
    bool hitTarget = false;
    bool setTargetSuspisious = false;
    plat::Ref<Target2> lastHidenTarget;
    plat::GameObject* lastHitObject = nullptr;
    plat::Ref<plat::GameObject> lastHitObjectRef;
    int armordPircingMoreChance = 0;
  };
  plat::Routine simulateBulletTravelInSpace(float flightTime, plat::Vec3 origin, plat::Vec3 direction);
  bool HitTarget(Flight& f, const plat::RaycastHit& hit, plat::Vec3 direction);
  void calculateCanPenetrate(Flight& f, std::string_view tag);
  void rememberNearMiss(Flight& f, plat::GameObject& o);
  bool hitTargetPartAndDoDamage(plat::GameObject& hitObject, plat::Vec3 direction,
                                const plat::RaycastHit& hit, int countHitRuoghtObject,
                                bool showParticleEffect);
  void hitTargetAndShowBlod(Target2& person, plat::GameObject& from, plat::Vec3 direction);
  void impactEffect(const plat::Ref<plat::GameObject>& tpl, const plat::RaycastHit& hit);
  void showFlashEffect(plat::Vec3 point);
  AllAnimatorSum* animations() const;
  MissionView* view() const;
  GameRunner* runner() const;
  int draw();

  const bulletProjectails* spownEffect_ = nullptr;
  bool spownEffectLooked_ = false;
};
