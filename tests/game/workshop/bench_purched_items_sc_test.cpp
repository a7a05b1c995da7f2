// The rifle assembly end to end against the real server: only built parts that fit the shown
// rifle are offered, fitting changes the stats, the fitting and the selected rifle are stored on
// the server and come back after a restart, and they are what a mission is given.

#include "game/workshop/bench_purched_items_sc.h"
#include "tests/game/workshop/bench_fixture.h"

using namespace bench_testing;

namespace {

// Adds to the bench fixture what the assembly tests need: giving the account finished items,
// driving the screen's drop-downs, and reading the stored rows back from the server. Tests call
// own() before open(), so that the hub is opened with the items already on the account.
class AssemblyTest : public BenchTest {
 protected:
  // Owned, built items on the server, as finished builds leave them.
  void own(const std::string& name, PartsItem::partsType kind) {
    WorkshopItemNames n;
    n.objectName = name;
    n.typeOfItem = kind;
    // The kind none stands for a whole rifle, which is stored through a different call and request
    // than a part.
    if (kind == PartsItem::partsType::none) {
      channel->uDat.AddGun(n, false, true);
      channel->SaveData(TransportData::dataTrasport::AddGun);
    } else {
      channel->uDat.AddPart(n, true);
      channel->SaveData(TransportData::dataTrasport::AddParts);
    }
    // Waiting here finishes each request before the next item is added.
    ASSERT_TRUE(settle());
  }
  BenchPurchedItemsSc& openAssembly() {
    EXPECT_TRUE(CameraControlMain::self()->handleHit("Bench"));
    engine.step();
    return *CameraControlMain::self()->benchPurchedItemsSc;
  }
  std::vector<std::string> options(BenchPurchedItemsSc& a, std::string_view drop) {
    std::vector<std::string> out;
    for (auto& o : child(a.screen(), drop)->getComponent<plat::Dropdown>()->options()) out.push_back(o.text);
    return out;
  }
  void choose(BenchPurchedItemsSc& a, std::string_view drop, int option) {
    // Setting the value stands in for picking an item from the open list; the step lets the screen
    // catch up.
    child(a.screen(), drop)->getComponent<plat::Dropdown>()->setValue(option);
    engine.step();
  }
  // Splits the stored row into columns. The tests use column 2 for the name, 4 for the scope, 5
  // for the bipod, 6 for the bullet and 7 for the selected mark. An unknown name gives an empty
  // vector, to be checked before indexing.
  std::vector<std::string> rifleRow(const std::string& name) {
    for (const std::string& row : snapshotBlock(serverRows(), 2))
      if (columns(row)[2] == name) return columns(row);
    return {};
  }
  std::string partId(const std::string& name) {
    for (const std::string& row : snapshotBlock(serverRows(), 3))
      if (columns(row)[2] == name) return columns(row)[0];
    // This text differs from the "NULL" of an empty column, so a missing part cannot pass for a
    // part that is not fitted.
    return "<none>";
  }
};

}  // namespace

TEST_F(AssemblyTest, FittingPartsChangesTheStatsIsStoredOnTheServerAndIsWhatTheMissionGets) {
  using K = PartsItem::partsType;
  own("BoltRifle", K::none);
  own("ScopeHunter", K::scope);
  own("ScopeBolt", K::scope);
  own("ScopeLong", K::scope);  // built, but for other families
  own("BulletTracer", K::bullet);
  own("BipodLight", K::bipod);
  own("BipodHeavy", K::bipod);  // built, but for other families
  MainGameRuner& hub = open(0, 0);
  ASSERT_FALSE(hub.selectedGun);

  BenchPurchedItemsSc& a = openAssembly();
  ASSERT_NE(a.screen(), nullptr);
  ASSERT_EQ(a.boughtItems.size(), 1u);
  ASSERT_TRUE(hub.selectedGun) << "with no selected rifle the first fitting one is selected at once";
  EXPECT_EQ(hub.selectedGun->object().name(), "BoltRifle");
  EXPECT_EQ(text(child(a.screen(), "SetButton"), "Text"), "Gun selected");
  // The selection's requests are answered before the next ones (two updates of one row in flight
  // at once may reach the server in either order).
  ASSERT_TRUE(settle());
  // Drop-downs show display names, not object names. ScopeLong is owned but missing here, which
  // leaves Bolt 2-10x at index 1 for the choice below.
  EXPECT_EQ(options(a, "ScopeDr"), (std::vector<std::string>{"Hunter 2-6x", "Bolt 2-10x"}));
  EXPECT_EQ(options(a, "magDr"), std::vector<std::string>{"Magazine 5"})
      << "the basic one; the bigger is not built";
  EXPECT_EQ(options(a, "BulletDr"), (std::vector<std::string>{"Bullet Normal", "Bullet Tracer"}));
  // Bipods have an extra first entry for no bipod, so Bipod Light is option 1.
  EXPECT_EQ(options(a, "bipodDr"), (std::vector<std::string>{"None", "Bipod Light"}));
  EXPECT_EQ(text(a.screen(), "MaxZoomDataT"), "6/20");
  EXPECT_EQ(text(a.screen(), "BulletsDataT"), "5/20");
  EXPECT_EQ(text(a.screen(), "StabilityDataText"), "40%/100%");
  EXPECT_EQ(text(a.screen(), "RecoilControlT"), "25");
  EXPECT_EQ(text(a.screen(), "DamageDataTe"), "2400/3000");

  // Going from the 2-6x scope to the 2-10x one raises the shown maximum zoom from 6 to 10.
  choose(a, "ScopeDr", 1);
  EXPECT_EQ(text(a.screen(), "MaxZoomDataT"), "10/20");
  EXPECT_EQ(text(a.screen(), "Scope"), "Selected scope: Bolt 2-10x");
  // The bipod lifts stability from 40% to 55% and lowers the recoil figure from 25 to 23.
  choose(a, "bipodDr", 1);
  EXPECT_EQ(text(a.screen(), "StabilityDataText"), "55%/100%");
  EXPECT_EQ(text(a.screen(), "RecoilControlT"), "23");
  ASSERT_TRUE(a.bipod);
  choose(a, "BulletDr", 1);
  EXPECT_EQ(text(a.screen(), "DamageDataTe"), "2454/3000");
  leaveStation();

  ASSERT_TRUE(settle());
  auto row = rifleRow("BoltRifle");
  ASSERT_FALSE(row.empty());
  // The rifle's row refers to its parts by id, so names are first translated through the part
  // rows.
  EXPECT_EQ(row[4], partId("ScopeBolt"));
  EXPECT_EQ(row[5], partId("BipodLight"));
  EXPECT_EQ(row[6], partId("BulletTracer"));
  EXPECT_EQ(row[7], "1") << "selected";

  // The restart unloads the old hub and clears the guns and parts held by the client, so what is
  // found now was loaded from the server. References into the old hub, such as a and hub, must not
  // be used after this.
  MainGameRuner& again = restart();
  ASSERT_TRUE(again.selectedGun);
  itemInfoComponent& rifle = *again.selectedGun;
  ASSERT_TRUE(rifle.scopeOnGun);
  EXPECT_EQ(rifle.scopeOnGun->object().name(), "ScopeBolt");
  ASSERT_TRUE(rifle.bipodOnGun);
  EXPECT_EQ(rifle.bipodOnGun->object().name(), "BipodLight");
  EXPECT_EQ(rifle.info.bulletType, sameInfo::bullet::tracer);
  EXPECT_EQ(rifle.info.bulletSpeedMs, 900);
  BenchPurchedItemsSc& shownAgain = openAssembly();
  EXPECT_EQ(text(shownAgain.screen(), "MaxZoomDataT"), "10/20") << "the fitting is shown again";
  EXPECT_EQ(text(shownAgain.screen(), "StabilityDataText"), "55%/100%");
  leaveStation();

  EXPECT_TRUE(again.PlayMission(nullptr, "Mountain"));
  // The magazine was never chosen, yet the mission receives MagBolt5: the basic part shown by
  // default counts as fitted.
  EXPECT_EQ(*StaticValue::selectedGun,
            (StaticValue::CarriedRifle{"BoltRifle", "ScopeBolt", "MagBolt5", "BipodLight", "BulletTracer"}));
}

TEST_F(AssemblyTest, ChoosingNoBipodAndLeavingStoresNoBipod) {
  using K = PartsItem::partsType;
  own("BoltRifle", K::none);
  own("ScopeHunter", K::scope);
  own("BipodLight", K::bipod);
  MainGameRuner& hub = open(0, 0);
  BenchPurchedItemsSc& a = openAssembly();
  ASSERT_TRUE(settle());
  // A bipod is fitted and stored first, so that the empty column later proves a removal and not
  // just a value that was never set.
  choose(a, "bipodDr", 1);
  leaveStation();
  ASSERT_TRUE(settle());
  EXPECT_EQ(rifleRow("BoltRifle")[5], partId("BipodLight"));
  BenchPurchedItemsSc& b = openAssembly();
  choose(b, "bipodDr", 0);
  EXPECT_FALSE(b.bipod);
  leaveStation();
  ASSERT_TRUE(settle());
  // The removal must reach both places: the server's column reads "NULL", and the hub's own rifle
  // no longer refers to a bipod.
  EXPECT_EQ(rifleRow("BoltRifle")[5], "NULL");
  EXPECT_FALSE(hub.selectedGun->bipodOnGun);
}
