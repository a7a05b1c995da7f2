#pragma once
// The catalogue record every rifle and part template carries (and every model made from one).
// This class holds the record's data; the scene component that sits on a template holds one and
// adds what lives in the scene: the attachment points and the fitted part templates.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/workshop/same_info.h"
#include "platform/core/math.h"
#include "platform/core/wall_clock.h"

class itemInfo {
 public:
  // Same names and numbers as the player record's part kinds; none marks a rifle.
  enum class partsType { mag = 0, scope = 1, bullet = 2, bipod = 3, none = 4 };

  std::string name;
  std::string shortInfo;
  std::string image;       // name of the card and option picture
  std::int32_t price = 0;  // in money; 0 or less: gold only
  std::int32_t priceInGold = 0;
  bool bought = false;
  std::int32_t prchedMechanicLevel = 1;  // -1: never offered
  float reloadSpeed = 0;
  float fireSpped = 2;
  std::int32_t range = 0;      // feet
  std::int32_t stability = 0;  // percent
  float damage = 0;
  std::int32_t recoil = 5;
  std::vector<sameInfo::magCopatible> magCopatible;
  std::string bulletsInMag;  // decimal text
  std::string selectedBulletsName;
  std::int32_t timeToBuildInSec = 0;
  plat::TimePoint startBuild;  // the minimum date-time when not building
  std::string startBuildT;     // the same start as date-time text; empty when not building
  sameInfo::bullet bulletType = sameInfo::bullet::normal;
  std::int32_t bulletSpeedMs = 880;
  plat::Vec3 scaleOptinal, rotationOptinal, positionOptinal;  // the zero vector: none
  bool basicItem = false;
  std::string bipodDefaultOnGun;  // name of the picture of a built-in bipod; empty: none
  bool magIntegrated = false;
  partsType typeOfItem = partsType::none;

  itemInfo();

  plat::TimePoint setTimeStartBuild() const { return startBuild; }
  // Sets the start and its text together.
  void setTimeStartBuild(plat::TimePoint start);
  // Reads startBuildT back into startBuild and returns it; with no text, returns the minimum
  // date-time and leaves startBuild as it is.
  plat::TimePoint convertStrToDate();
  sameInfo::bullet SelectetBulletINGun() const { return bulletType; }
  void SelectetBulletINGun(sameInfo::bullet b) { bulletType = b; }
  // With a list: whether this item's values and the list share one. Without (nullptr): whether
  // this item's values hold value.
  bool findItemInMagCopatibleLIst(const std::vector<sameInfo::magCopatible>* list,
                                  sameInfo::magCopatible value = sameInfo::magCopatible::all) const;
  bool BipodDefaultOnGun() const { return !bipodDefaultOnGun.empty(); }
  std::int32_t getInverseRicoil() const { return 45 - recoil; }
};

// Content names of the part kinds ("mag", "scope", "bullet", "bipod", "none").
std::span<const std::string_view> enumNames(itemInfo::partsType);

// Two items fit when their compatibility values share one.
inline bool itemsFit(const itemInfo& a, const itemInfo& b) {
  return a.findItemInMagCopatibleLIst(&b.magCopatible);
}
