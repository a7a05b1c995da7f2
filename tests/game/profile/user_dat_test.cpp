/*
 * Checks how a player record and its gun and part rows become '$'-joined text and are read back,
 * and how the lists in memory are searched and edited. Rows inside one answer are separated by
 * ';', so texts going out must contain neither character. A gun stores the ids of its fitted parts
 * rather than their names, which means the parts have to be in the list before a gun is added by
 * part names. Rows with too few fields are passed over quietly, while a field that should be a
 * number and is not throws FormatError.
 */
#include "game/profile/user_dat.h"

#include <gtest/gtest.h>

#include "game/profile/format_error.h"
#include "game/profile/text_fields.h"

using textFields::split;

TEST(UserDat, FreshRecord) {
  UserDat u;
  // Unset texts still take up their place as empty fields, so the eleven positions stay fixed.
  EXPECT_EQ(u.SaveData(), "0$0$0$0$0$$0$$0$$");
  EXPECT_FALSE(u.userN.has_value());
  EXPECT_FALSE(u.idMain.has_value());
  EXPECT_FALSE(u.missionFinished.has_value());
  EXPECT_TRUE(u.gunB.empty());
  EXPECT_TRUE(u.partsB.empty());
}

TEST(UserDat, SentTextForms) {
  UserDat u;
  // This call also zeroes the mission field, so the 9 has to be written after it to show up in the
  // text.
  u.UpdateMainData(1500, 20, 640, true, "3/7/2021 4:05:09 PM", 4, "3/8/2021 9:00:00 AM", 3, "DoubleXp",
                   "3/8/2021 9:10:00 AM");
  u.gMissionInfo(9);  // a property write sets only its field
  EXPECT_EQ(u.SaveData(),
            "1500$20$640$9$1$3/7/2021 4:05:09 PM$4$3/8/2021 9:00:00 AM$3$DoubleXp$3/8/2021 9:10:00 AM");
  EXPECT_EQ(u.UpdateMainDat(), "1500$20$640");
  EXPECT_EQ(u.UpdatePlayingMachine(), "1$3/7/2021 4:05:09 PM");
  // The count comes before the date here, whereas SaveData puts the date first.
  EXPECT_EQ(u.UpdateDaysOfPlaying(), "3$3/8/2021 9:00:00 AM");
  EXPECT_EQ(u.UpdateGuideInfo(), "4");
  EXPECT_EQ(u.UpdateBuyedBonus(), "DoubleXp$3/8/2021 9:10:00 AM");
}

// Both bulk updates raise dataChanged. The single-field write at the end leaves it down, so code
// that writes only through gMoney cannot rely on the flag.
TEST(UserDat, MainDataSaveRetiresTheOldSchemeAndMarksChange) {
  UserDat u;
  u.missionInfo = 12;
  u.UpdateMainData(1, 2, 3, false, "", 0, "", 0, "", "");
  EXPECT_EQ(u.missionInfo, 0);
  EXPECT_TRUE(u.dataChanged);
  u.dataChanged = false;
  u.UpdateMainDatXp(4, 5, 6);
  EXPECT_TRUE(u.dataChanged);
  EXPECT_EQ(u.UpdateMainDat(), "4$5$6");
  u.dataChanged = false;
  u.gMoney(9);
  EXPECT_FALSE(u.dataChanged);
}

TEST(UserDat, DatesAreStoredAsGeneralText) {
  using namespace std::chrono;
  UserDat u;
  plat::TimePoint t = plat::TimePoint(sys_days{year{2022} / 1 / 2}) + hours{13} + minutes{4} + seconds{5};
  u.UpdatePlayingMachineData(true, t);
  u.UpdateDaysOfPlaying(2, t);
  // Month and day have no leading zeros and the hour is on the 12-hour clock, so 13:04:05 becomes
  // 1:04:05 PM.
  EXPECT_EQ(u.startBuildPlayingMachine, "1/2/2022 1:04:05 PM");
  EXPECT_EQ(u.lastLogInTime, "1/2/2022 1:04:05 PM");
  EXPECT_EQ(u.daysPlayingInRow, 2);
}

TEST(UserDat, SeparatorsInTextsCannotShiftFields) {
  UserDat u;
  // Both separators turn into underscores in the sent text; left alone, the '$' would make a
  // twelfth field and move everything behind it.
  u.buyedBonus = "x$y;z";
  EXPECT_EQ(split(u.SaveData(), '$').size(), 11u);
  EXPECT_EQ(u.UpdateBuyedBonus(), "x_y_z$");
}

TEST(UserDat, MainRowFromServer) {
  UserDat u;
  u.userId = 5;
  u.userN = "gh12";
  // A received row is longer than a sent one: the eleven fields of SaveData, then idMain and
  // friendAdded. Fields past the thirteenth are ignored, and userId and userN keep their values
  // because the row does not carry them.
  u.setDataFromServ(
      split("100$7$350$2$1$1/2/2022 1:04:05 PM$3$1/3/2022 8:00:00 AM$4$Bonus$$abc17$6$extra", '$'));
  EXPECT_EQ(u.money, 100);
  EXPECT_EQ(u.gold, 7);
  EXPECT_EQ(u.xpPoints, 350);
  EXPECT_EQ(u.missionInfo, 2);
  EXPECT_TRUE(u.buyedPlayingMachine);
  EXPECT_EQ(u.startBuildPlayingMachine, "1/2/2022 1:04:05 PM");
  EXPECT_EQ(u.guideFinished, 3);
  EXPECT_EQ(u.lastLogInTime, "1/3/2022 8:00:00 AM");
  EXPECT_EQ(u.daysPlayingInRow, 4);
  EXPECT_EQ(u.buyedBonus, "Bonus");
  EXPECT_EQ(u.timeBuyedBonus, "");
  EXPECT_EQ(u.idMain, "abc17");
  EXPECT_EQ(u.friendAdded, 6);
  EXPECT_EQ(u.userId, 5);
  EXPECT_EQ(u.userN, "gh12");
  EXPECT_FALSE(u.missionFinished.has_value());
}

TEST(UserDat, ShortOrMalformedMainRowChangesNothing) {
  UserDat u;
  u.money = 42;
  // One field short of the required thirteen, so the row is dropped without an exception.
  u.setDataFromServ(split("1$2$3$4$0$$5$$6$$$id", '$'));  // 12 fields
  EXPECT_EQ(u.money, 42);
  // Two good numbers stand before the x, yet money stays 42: a row that throws must not leave the
  // record half updated.
  EXPECT_THROW(u.setDataFromServ(split("1$2$x$4$0$$5$$6$$$id$0", '$')), FormatError);
  EXPECT_EQ(u.money, 42);
  EXPECT_FALSE(u.idMain.has_value());
  // "true" is not "1".
  u.setDataFromServ(split("1$2$3$4$true$$5$$6$$$id$0", '$'));
  EXPECT_FALSE(u.buyedPlayingMachine);
}

// InsertData writes the name, the four part ids, its argument, then the selected and built flags;
// updateData writes the four ids alone. An id of -1 is sent as NULL, while 0 counts as a value and
// is sent as 0.
TEST(GunItem, InsertAndUpdateForms) {
  struct Case {
    std::int32_t mag, scope, bipod, bullets;
    bool selected, built;
    const char* insert;
    const char* update;
  } cases[] = {
      {-1, -1, -1, -1, true, true, "M1$NULL$NULL$NULL$NULL$7$1$1", "NULL$NULL$NULL$NULL"},
      {3, 4, -1, 9, false, false, "M1$3$4$NULL$9$7$0$0", "3$4$NULL$9"},
      {0, 0, 0, 0, false, true, "M1$0$0$0$0$7$0$1", "0$0$0$0"},
  };
  for (const auto& c : cases) {
    GunItem g;
    g.itemName = "M1";
    g.mag = c.mag;
    g.scope = c.scope;
    g.bipod = c.bipod;
    g.bullets = c.bullets;
    g.selectedGun = c.selected;
    g.building = c.built;
    EXPECT_EQ(g.InsertData("7"), c.insert);
    EXPECT_EQ(g.updateData(), c.update);
  }
}

// A received row starts with the gun's own id and has no owner field, unlike the inserted form.
// Empty number fields read as -1, so "$X$1$$2$$1$1" has no id, scope or bullets. A row that is too
// short leaves a new item at its zeros, not at -1.
TEST(GunItem, RowsFromServer) {
  struct Case {
    const char* row;
    std::int32_t id, mag, scope, bipod, bullets;
    const char* name;
    bool selected, built;
  } cases[] = {
      {"12$M1$$$$$0$1", 12, -1, -1, -1, -1, "M1", false, true},
      {"3$AWP$5$6$7$8$1$0", 3, 5, 6, 7, 8, "AWP", true, false},
      {"$X$1$$2$$1$1", -1, 1, -1, 2, -1, "X", true, true},
      {"3$AWP$5$6$7", 0, 0, 0, 0, 0, "", false, false},  // too few fields: defaults
  };
  for (const auto& c : cases) {
    GunItem g;
    g.setDataFromServ(split(c.row, '$'));
    EXPECT_EQ(g.gunId, c.id) << c.row;
    EXPECT_EQ(g.itemName, c.name) << c.row;
    EXPECT_EQ(g.mag, c.mag) << c.row;
    EXPECT_EQ(g.scope, c.scope) << c.row;
    EXPECT_EQ(g.bipod, c.bipod) << c.row;
    EXPECT_EQ(g.bullets, c.bullets) << c.row;
    EXPECT_EQ(g.selectedGun, c.selected) << c.row;
    EXPECT_EQ(g.building, c.built) << c.row;
  }
  GunItem g;
  // NULL belongs to the outgoing form only. In a received row an empty field means no part, and
  // the word itself is not a number.
  EXPECT_THROW(g.setDataFromServ(split("1$M1$NULL$$$$0$1", '$')), FormatError);
  EXPECT_EQ(g.gunId, 0);
  // The first element becomes the id and the rest are ignored; an empty list keeps the old id.
  g.AddNewId({"44", "9"});
  EXPECT_EQ(g.gunId, 44);
  g.AddNewId({});
  EXPECT_EQ(g.gunId, 44);
}

TEST(GunItem, NameWithSeparatorsStaysOneField) {
  GunItem g;
  g.itemName = "M$1;x";
  // A new item holds 0 in these four, which would be sent as part id 0 instead of NULL.
  g.mag = g.scope = g.bipod = g.bullets = -1;
  EXPECT_EQ(g.InsertData("7"), "M_1_x$NULL$NULL$NULL$NULL$7$0$0");
}

// The type travels as its number: mag 0, scope 1, bipod 3. The sent row is name, type, argument,
// built flag, while the received one is id, name, type, built flag, so a sent row cannot be read
// back as it is.
TEST(PartsItem, FormsBothWays) {
  PartsItem p;
  p.nameParts = "Scope4x";
  p.type = PartsItem::partsType::scope;
  p.building = true;
  EXPECT_EQ(p.InsertData("id9"), "Scope4x$1$id9$1");
  p.building = false;
  p.type = PartsItem::partsType::bipod;
  EXPECT_EQ(p.InsertData("id9"), "Scope4x$3$id9$0");

  PartsItem r;
  r.setDataFromServ(split("21$Mag30$0$1", '$'));
  EXPECT_EQ(r.partsId, 21);
  EXPECT_EQ(r.nameParts, "Mag30");
  EXPECT_EQ(r.type, PartsItem::partsType::mag);
  EXPECT_TRUE(r.building);

  PartsItem shortRow;
  shortRow.setDataFromServ(split("21$Mag30$0", '$'));
  EXPECT_EQ(shortRow.partsId, 0);
  EXPECT_EQ(shortRow.nameParts, "");
  EXPECT_THROW(shortRow.setDataFromServ(split("21$Mag30$x$1", '$')), FormatError);
  shortRow.AddNewId({"8"});
  EXPECT_EQ(shortRow.partsId, 8);
}

TEST(UserDat, ListAnswers) {
  UserDat u;
  u.AddGunsFromAnswer("");
  // Rows can also arrive already split, and a single empty one must be skipped here too.
  u.AddGuns({""});
  EXPECT_TRUE(u.gunB.empty());  // an empty answer holds no rifle
  u.AddGunsFromAnswer("12$M1$$$$$0$1;13$AWP$1$2$3$4$1$1;short");
  ASSERT_EQ(u.gunB.size(), 3u);
  EXPECT_EQ(u.gunB[1].itemName, "AWP");
  EXPECT_EQ(u.gunB[2].gunId, 0);  // a short row keeps its defaults
  u.AddGunsFromAnswer("12$M1$$$$$0$1");
  EXPECT_EQ(u.gunB.size(), 4u);  // nothing de-duplicates
  u.AddPartsFromAnswer("1$Mag$0$1;2$Scope$1$0");
  ASSERT_EQ(u.partsB.size(), 2u);
  EXPECT_EQ(u.partsB[1].type, PartsItem::partsType::scope);
  u.AddPartsFromAnswer("");
  EXPECT_EQ(u.partsB.size(), 2u);
}

namespace {
// Inventory with duplicate names, so that acting on the first match and acting on every match give
// different results: Mag30 is part 1 and part 5, M1 is gun 10 and gun 12. Gun 10 is the selected
// one and carries parts 1, 2 and 4, with no bipod.
UserDat owned() {
  UserDat u;
  u.AddPartsFromAnswer("1$Mag30$0$1;2$Scope4x$1$1;3$Bipod$3$1;4$AP$2$1;5$Mag30$0$0");
  u.AddGunsFromAnswer("10$M1$1$2$$4$1$1;11$AWP$$$$$0$0;12$M1$$$$$0$1");
  return u;
}
}  // namespace

TEST(UserDat, Lookups) {
  UserDat u = owned();
  EXPECT_EQ(u.GetPartsId("Mag30"), 1);   // first match wins
  EXPECT_EQ(u.GetPartsId("mag30"), -1);  // case-sensitive
  EXPECT_EQ(u.GetGunId("M1"), 10);
  EXPECT_EQ(u.GetGunId("None"), -1);
  // The text form of the same lookup reports a miss as an empty string instead of -1.
  EXPECT_EQ(u.FindRowOfPartsID("Scope4x"), "2");
  EXPECT_EQ(u.FindRowOfPartsID("None"), "");
  EXPECT_EQ(u.FindRowOfGun("AWP"), "11");
  EXPECT_EQ(u.FindRowOfGun("None"), "");
  ASSERT_NE(u.FindRowOfParts("Bipod"), nullptr);
  EXPECT_EQ(u.FindRowOfParts("Bipod")->partsId, 3);
  EXPECT_EQ(u.FindRowOfParts("None"), nullptr);
  // The result points at the element in the list, not at a copy. Changes made through it reach the
  // record, and adding or removing guns can leave it dangling.
  EXPECT_EQ(u.FindRowOfGunGetClass("M1"), &u.gunB[0]);
  EXPECT_EQ(u.FindRowOfPartsById(4), &u.partsB[3]);
  EXPECT_EQ(u.FindRowOfPartsById(-1), nullptr);
  EXPECT_EQ(u.FindRowOfPartsById(99), nullptr);
  EXPECT_EQ(u.findSelectedGun(), "M1");
}

// Removal by id takes the id as text in a list, and an unknown id or name changes nothing. Removal
// by name drops the first match only, which is why gun 12 and part 5 are still there afterwards.
TEST(UserDat, Removals) {
  UserDat u = owned();
  u.RemoveRowFromParts({"2"});
  EXPECT_EQ(u.GetPartsId("Scope4x"), -1);
  u.RemoveRowFromParts({"99"});
  EXPECT_EQ(u.partsB.size(), 4u);
  u.FindAndRemoveRemoveRowFromGun("M1");
  ASSERT_EQ(u.gunB.size(), 2u);
  EXPECT_EQ(u.gunB[0].itemName, "AWP");
  EXPECT_EQ(u.gunB[1].gunId, 12);
  u.FindAndRemoveRemoveRowFromGun("None");
  u.FindAndRemoveRemoveRowFromParts("Mag30");
  EXPECT_EQ(u.GetPartsId("Mag30"), 5);
  u.RemoveRowFromGun({"12"});
  EXPECT_EQ(u.gunB.size(), 1u);
}

TEST(UserDat, ItemsFromTheWorkshop) {
  UserDat u = owned();
  // After the type come the names for mag, scope, bipod and bullets. Each is looked up among the
  // owned parts and stored as an id: Mag30 gives 1, Scope4x 2, the empty name -1 and AP 4.
  WorkshopItemNames rifle{"LRT", PartsItem::partsType::none, "Mag30", "Scope4x", "", "AP"};
  // The first flag is selected, the second is built.
  u.AddGun(rifle, true, false);
  // Refers into the list, so it must not be used once another gun has been added.
  const GunItem& g = u.gunB.back();
  EXPECT_EQ(g.itemName, "LRT");
  EXPECT_EQ(g.mag, 1);
  EXPECT_EQ(g.scope, 2);
  EXPECT_EQ(g.bipod, -1);
  EXPECT_EQ(g.bullets, 4);
  EXPECT_TRUE(g.selectedGun);
  EXPECT_FALSE(g.building);
  EXPECT_EQ(g.gunId, 0);

  WorkshopItemNames notOwned{"LRT", PartsItem::partsType::none, "Mag99", "", "Bipod", ""};
  // All four slots are overwritten, not merged: Mag99 is not owned and becomes -1, the empty names
  // clear scope and bullets, and Bipod becomes 3.
  u.UpdateDataOfGun("LRT", notOwned);
  EXPECT_EQ(u.gunB.back().mag, -1);
  EXPECT_EQ(u.gunB.back().scope, -1);
  EXPECT_EQ(u.gunB.back().bipod, 3);
  EXPECT_EQ(u.gunB.back().bullets, -1);
  std::size_t before = u.gunB.size();
  // An unknown name adds nothing here, unlike SetGunBuilded and SetPartsBuilded below.
  u.UpdateDataOfGun("None", rifle);
  EXPECT_EQ(u.gunB.size(), before);

  // With the name alone the gun has no parts, is not selected and counts as built.
  u.AddGun("Plain");
  EXPECT_EQ(u.gunB.back().InsertData("7"), "Plain$NULL$NULL$NULL$NULL$7$0$1");

  WorkshopItemNames scope{"Scope8x", PartsItem::partsType::scope, "", "", "", ""};
  u.AddPart(scope, false);
  EXPECT_EQ(u.partsB.back().InsertData("m"), "Scope8x$1$m$0");
  u.SetPartsBuilded(scope);
  EXPECT_TRUE(u.partsB.back().building);
  std::size_t parts = u.partsB.size();
  WorkshopItemNames bipod2{"Bipod2", PartsItem::partsType::bipod, "", "", "", ""};
  // With no part of that name to mark, one is added that is already built and takes its type from
  // the argument.
  u.SetPartsBuilded(bipod2);
  ASSERT_EQ(u.partsB.size(), parts + 1);
  EXPECT_TRUE(u.partsB.back().building);
  EXPECT_EQ(u.partsB.back().type, PartsItem::partsType::bipod);

  u.SetGunBuilded("AWP");
  EXPECT_TRUE(u.FindRowOfGunGetClass("AWP")->building);
  std::size_t guns = u.gunB.size();
  u.SetGunBuilded("New");
  EXPECT_EQ(u.gunB.size(), guns + 1);
  EXPECT_TRUE(u.gunB.back().building);
}

TEST(UserDat, Selection) {
  UserDat u = owned();
  u.SetSelectedGun("AWP");
  EXPECT_EQ(u.findSelectedGun(), "AWP");
  EXPECT_FALSE(u.gunB[0].selectedGun);
  u.SetSelectedGun("M1");
  EXPECT_TRUE(u.gunB[0].selectedGun);
  EXPECT_TRUE(u.gunB[2].selectedGun);  // every rifle of that name
  // The old selection is cleared even when no gun has the new name, which leaves nothing selected.
  u.SetSelectedGun("Nobody");
  EXPECT_EQ(u.findSelectedGun(), "");
  for (const auto& g : u.gunB) EXPECT_FALSE(g.selectedGun);
}
