/*
 * Pins down the item record shared by rifles and parts: its defaults, the rule for which part fits
 * which rifle, the build start kept both as a time and as text, and the names handed to the player
 * record. Fitting means that the two compatibility lists share a value, so an empty list fits
 * nothing.
 */
#include "game/workshop/item_info.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/profile/date_time.h"
#include "game/workshop/owned_item_names.h"

using C = sameInfo::magCopatible;

namespace {
itemInfo withList(std::vector<C> list) {
  itemInfo i;
  i.magCopatible = std::move(list);
  return i;
}
}  // namespace

TEST(itemInfo, Defaults) {
  itemInfo i;
  EXPECT_EQ(i.prchedMechanicLevel, 1);
  EXPECT_FLOAT_EQ(i.fireSpped, 2);
  EXPECT_EQ(i.recoil, 5);
  EXPECT_EQ(i.bulletSpeedMs, 880);
  EXPECT_EQ(i.startBuild, kMinDateTime);
  EXPECT_TRUE(i.magCopatible.empty());
  EXPECT_EQ(i.typeOfItem, itemInfo::partsType::none);
  EXPECT_FALSE(i.BipodDefaultOnGun());
  // A kind moves from the item to the player's record, so both enums need the same number for it.
  EXPECT_EQ(int(itemInfo::partsType::bipod), int(PartsItem::partsType::bipod));
}

TEST(itemInfo, CompatibilityRule) {
  struct Case {
    std::vector<C> rifle, part;
    bool fit;
  } cases[] = {
      {{C::m24}, {C::all, C::m24}, true},
      {{C::m24}, {C::all}, false},  // "all" alone shares no value; only the bench's offering rules let it in
      {{C::m24}, {}, false},
      {{}, {C::m24}, false},
      {{}, {}, false},
      {{C::M4, C::ak}, {C::ak}, true},
      {{C::M4}, {C::ak, C::LRT, C::wa2000}, false},
      {{C::all, C::cal50}, {C::all}, true},
  };
  for (const auto& c : cases) {
    itemInfo rifle = withList(c.rifle), part = withList(c.part);
    EXPECT_EQ(itemsFit(rifle, part), c.fit);
    EXPECT_EQ(itemsFit(part, rifle), c.fit);  // the rule is symmetric
    // The member asked with the other item's list must agree with the free function.
    EXPECT_EQ(rifle.findItemInMagCopatibleLIst(&part.magCopatible), c.fit);
  }
  itemInfo rifle = withList({C::m24, C::M200});
  // With a null list the single value is looked up instead. "all" gets no special treatment: it is
  // found only where the list names it.
  EXPECT_TRUE(rifle.findItemInMagCopatibleLIst(nullptr, C::M200));
  EXPECT_FALSE(rifle.findItemInMagCopatibleLIst(nullptr, C::all));
  EXPECT_FALSE(withList({}).findItemInMagCopatibleLIst(nullptr, C::all));
}

TEST(itemInfo, BuildStartAndItsText) {
  using namespace std::chrono;
  itemInfo i;
  i.startBuild = plat::TimePoint(sys_days{year{2020} / 5 / 6});
  // No text: the minimum comes back and the stored start stays.
  EXPECT_EQ(i.convertStrToDate(), kMinDateTime);
  EXPECT_EQ(i.startBuild, plat::TimePoint(sys_days{year{2020} / 5 / 6}));

  plat::TimePoint t = plat::TimePoint(sys_days{year{2021} / 3 / 7}) + hours{16} + minutes{5} + seconds{9};
  i.setTimeStartBuild(t);
  EXPECT_EQ(i.setTimeStartBuild(), t);
  // Month first, twelve-hour clock and no leading zero on the hour: 16:05:09 becomes 4:05:09 PM.
  EXPECT_EQ(i.startBuildT, "3/7/2021 4:05:09 PM");
  // With the stored start cleared, the time can only come back out of the text.
  i.startBuild = kMinDateTime;
  EXPECT_EQ(i.convertStrToDate(), t);
  EXPECT_EQ(i.startBuild, t);
}

TEST(itemInfo, SmallProperties) {
  itemInfo i;
  i.recoil = 38;
  EXPECT_EQ(i.getInverseRicoil(), 7);
  // One name serves for setting, with an argument, and for reading, without one.
  i.SelectetBulletINGun(sameInfo::bullet::tracer);
  EXPECT_EQ(i.bulletType, sameInfo::bullet::tracer);
  EXPECT_EQ(i.SelectetBulletINGun(), sameInfo::bullet::tracer);
  i.bipodDefaultOnGun = "BipodIcon";
  EXPECT_TRUE(i.BipodDefaultOnGun());
}

TEST(itemInfo, NamesForThePlayerRecord) {
  itemInfo scope;
  scope.typeOfItem = itemInfo::partsType::scope;
  auto names = ownedItemNames(scope, "Scope4x");
  EXPECT_EQ(names.objectName, "Scope4x");
  EXPECT_EQ(names.typeOfItem, PartsItem::partsType::scope);
  itemInfo rifle;
  rifle.selectedBulletsName = "AP";
  // The magazine and scope names come from the arguments, the bullets' name from the item itself.
  auto r = ownedItemNames(rifle, "M1", "Mag", "Scope", "");
  EXPECT_EQ(r.typeOfItem, PartsItem::partsType::none);
  EXPECT_EQ(r.magName, "Mag");
  EXPECT_EQ(r.selectedBulletsName, "AP");
}
