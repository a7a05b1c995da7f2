// The rifle fitted in the workshop is the one a mission mounts: the shipped "Mountain" map started
// with a carried rifle and parts draws that rifle family's hands model with the fitted scope,
// loads the fitted magazine's capacity, zooms in the scope's range and is steadied by the bipod.

#include <gtest/gtest.h>

#include "apps/sniper/components.h"
#include "game/mission/control_camera.h"
#include "game/mission/gun_script.h"
#include "game/mission/scope.h"
#include "game/profile/static_value.h"
#include "game/workshop/item_info_component.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/scene/world.h"

namespace {

class FittedRifleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticValue::reset();
    registerAllComponents();
    engine.world().makeCurrent();
    content = &plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
  }
  void TearDown() override { StaticValue::reset(); }
  itemInfo record(std::string_view path) {
    return content->findResource(path)->getComponent<itemInfoComponent>()->info;
  }
  // The map started with this rifle and its fitted parts carried from the hub.
  ControlCamera& play(StaticValue::CarriedRifle carried) {
    StaticValue::selectedGun = carried;
    StaticValue::selectedGunInfo = record("ShopGuns/" + carried.gun);
    plat::Scene& s = engine.world().createScene("Mountain");
    engine.world().setActiveScene(s);
    content->buildScene("Mountain", s);
    engine.step();
    engine.step();
    return *engine.world().findObjectOfType<ControlCamera>();
  }
  plat::headless::Engine engine;
  plat::Content* content = nullptr;
};

TEST_F(FittedRifleTest, TheCarriedRifleAndItsPartsAreTheOnesMountedAndUsed) {
  ControlCamera& view = play({"M24", "ScopeLong", "", "BipodHeavy", "BulletAPI"});
  gunScript* gun = view.rifleScript();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->object().name(), "M24Hands(Clone)") << "the hands model of the rifle's family";
  EXPECT_EQ(gun->gunTipe, sameInfo::magCopatible::m24);
  ASSERT_TRUE(gun->scopeOnGun);
  EXPECT_EQ(gun->scopeOnGun->name(), "ScopeLong(Clone)");
  auto* scope = gun->scopeOnGun->getComponent<Scope>();
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->MaxZoom, 54) << "the fitted scope's zoom range";
  // Its mounting point sits on the rifle's scope position.
  plat::Vec3 mount = scope->spownPoint->transform().position();
  plat::Vec3 point = gun->scopePosition->transform().position();
  EXPECT_NEAR((mount - point).magnitude(), 0, 1e-4);
  EXPECT_EQ(gun->maxBulletsInGun, 5) << "an integrated magazine: the rifle's own capacity";
  ASSERT_TRUE(gun->bipodOnGun);
  EXPECT_EQ(gun->bipodOnGun->name(), "BipodHeavy(Clone)");
  // Stability 55 + 30 and recoil 22 + 4.
  EXPECT_NEAR(view.gunIdleAnimationRotation, 0.01f + 0.001f - 0.01f * 85 / 100, 1e-6);
  EXPECT_FLOAT_EQ(view.Recoil1, 26);
  EXPECT_EQ(gun->bulletIngun, record("ShopGuns/M24").bulletType);
}

TEST_F(FittedRifleTest, AFittedMagazineGivesItsCapacityAndNoBipodLeavesTheRiflesOwnSteadiness) {
  ControlCamera& view = play({"BoltRifle", "ScopeHunter", "MagBolt10", "", ""});
  gunScript* gun = view.rifleScript();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->object().name(), "BoltRifleHands(Clone)");
  EXPECT_EQ(gun->maxBulletsInGun, 10);
  EXPECT_EQ(gun->bulletsInGun, 10);
  ASSERT_TRUE(gun->magInGun);
  EXPECT_EQ(gun->magInGun->name(), "MagBolt10(Clone)");
  EXPECT_EQ(gun->scopeOnGun->getComponent<Scope>()->MaxZoom, 44);
  EXPECT_FALSE(gun->bipodOnGun);
  EXPECT_NEAR(view.gunIdleAnimationRotation, 0.01f + 0.001f - 0.01f * 40 / 100, 1e-6);
  EXPECT_FLOAT_EQ(view.Recoil1, 20);
}

}  // namespace
