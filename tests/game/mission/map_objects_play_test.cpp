// The map's reacting objects on MiniMap, struck by the rifle's shot, with the real people, runner
// and view: accident kills reach the objectives, the electric box sends the nearest bodyguard,
// the window breaks on the fourth hit and a tracer bullet flies from the scope.

#include <gtest/gtest.h>

#include "game/mission/bullet_ejected.h"
#include "game/mission/main_animations_script.h"
#include "game/targets/barrel.h"
#include "game/targets/drop_object.h"
#include "game/targets/electric_box.h"
#include "game/targets/window.h"
#include "platform/render/light.h"
#include "play_fixture.h"

namespace {

using plat::Vec3;

int accidents(PlayFixture& p) {
  int n = 0;
  for (auto& line : p.popups) n += line == "Accident: 100 points";
  return n;
}

TEST(MapObjectsInPlay, ABarrelChainKillsBothBodyguardsAndTicksTheirObjective) {
  PlayFixture p("killAllBodyGuards,bodyguards:2");
  Target2& g1 = p.hold("G1", {12, 0, 37});
  Target2& g2 = p.hold("G2", {8, 0, 36});
  p.hold("C2", {30, 0, 60});  // out of the blast
  ASSERT_TRUE(p.fireAt({10, 0.6f, 33}));
  EXPECT_TRUE(g1.isDead && g2.isDead);
  EXPECT_TRUE(p.world().findByName("BarrelB2")->getComponent<Barrel>()->destroyed);
  EXPECT_EQ(accidents(p), 2);
  EXPECT_EQ(p.view().achivedPoints, 200);
  EXPECT_EQ(p.runner().deadBodyGuards, 2);
  EXPECT_EQ(p.runner().objectiveState(0), 1);
  p.runFor(7);
  EXPECT_EQ(p.runner().runResult, GameRunner::runEnd::won);
}

TEST(MapObjectsInPlay, TheShotCrateFallsOnTheSittingCivilianWithoutTheCivilianPenalty) {
  PlayFixture p("killTarget:Frank_Lee");
  p.gun().penetrationDraw = [] { return 9; };
  Target2& c2 = p.hold("C2", {14, 0, 48});
  ASSERT_TRUE(p.fireAt({14, 3.5f, 48}));
  p.runFor(1.5);
  EXPECT_TRUE(p.world().findByName("DropObjectD1")->getComponent<DropObject>()->dropped());
  EXPECT_TRUE(c2.isDead);
  EXPECT_EQ(p.view().achivedPoints, 100);
  EXPECT_EQ(p.popups, (std::vector<std::string>{"Accident: 100 points"}));
  EXPECT_EQ(p.runner().objectiveState(0), 0);  // Frank is still to be killed
}

TEST(MapObjectsInPlay, TheElectricBoxShocksWhoStandsByIt) {
  PlayFixture p("killTarget:Frank_Lee");
  p.gun().penetrationDraw = [] { return 9; };
  Target2& c1 = p.hold("C1", {-13, 0, 54});
  ASSERT_TRUE(p.fireAt({-15, 0.75f, 53}));
  EXPECT_TRUE(p.world().findByName("ElectricBoxE1")->getComponent<ElectricBox>()->destroyed);
  EXPECT_TRUE(c1.isDead);
  EXPECT_EQ(p.popups, (std::vector<std::string>{"Accident: 100 points"}));
  EXPECT_EQ(p.view().achivedPoints, 100);
}

TEST(MapObjectsInPlay, TheElectricBoxSendsTheNearestBodyguardToLook) {
  PlayFixture p("killTarget:Frank_Lee,bodyguards:2");
  p.gun().penetrationDraw = [] { return 9; };
  p.hold("C1", {-30, 0, 20});
  Target2& g1 = p.hold("G1", {-5, 0, 50});
  g1.agent->setEnabled(true);
  Target2& g2 = p.hold("G2", {8, 0, 36});
  ASSERT_TRUE(p.fireAt({-15, 0.75f, 53}));
  p.runFor(3.5);  // the guard stops a moment before it goes to look
  const Vec3 box{-15, 0.75f, 53};
  EXPECT_EQ(g1.targetPoint, box);
  EXPECT_NE(g2.targetPoint, box);
}

TEST(MapObjectsInPlay, TheWindowTakesThreeMarksAndBreaksOnTheFourthHit) {
  PlayFixture p("getXPoints:1000");
  p.gun().penetrationDraw = [] { return 9; };
  plat::Ref<plat::GameObject> pane = p.world().findByName("WindowW1");
  for (int shot = 1; shot <= 3; ++shot) {
    ASSERT_TRUE(p.fireAt({4, 1.5f, 42.5f}));
    EXPECT_EQ(pane->getComponent<window>()->windowHitCount, shot);
    EXPECT_TRUE(pane->activeSelf());
  }
  EXPECT_NE(pane->transform().find("GlassHole(Clone)"), nullptr);
  ASSERT_TRUE(p.fireAt({4, 1.5f, 42.5f}));
  EXPECT_FALSE(pane->activeSelf());
  p.runFor(2.1);
  EXPECT_FALSE(pane);
}

TEST(MapObjectsInPlay, ATracerBulletFliesFromTheScopeAndStopsWhereTheShotStruck) {
  PlayFixture p("getXPoints:1000", 10, 4, sameInfo::bullet::tracer);
  p.runFor(2.05);
  p.aimAt({0, 0, 20});
  p.engine->step();
  p.aimAt({0, 0, 20});
  ASSERT_TRUE(p.view().Fire());
  plat::GameObject* tracer = p.world().findByName("TracerBullet(Clone)");
  ASSERT_NE(tracer, nullptr);
  auto* flight = tracer->getComponent<BulletEjected>();
  EXPECT_TRUE(flight->isInitialiyed && flight->tracer && !flight->incinedary);
  EXPECT_FLOAT_EQ(flight->speed, 880.f / 3);
  plat::Ref<plat::GameObject> alive(*tracer);
  for (int i = 0; i < 10; ++i) p.engine->step();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(flight->bHitSomething);
  // On the ground a little beyond the aimed point: its test path starts one degree higher.
  EXPECT_NEAR(flight->hit.y, 0, 1e-3f);
  EXPECT_GT(flight->hit.z, 20.f);
  EXPECT_LT(flight->hit.z, 25.f);
  for (int i = 0; i < 30; ++i) p.engine->step();
  EXPECT_FALSE(alive);  // half a second after the hit
}

}  // namespace

namespace {

TEST(MapObjectsInPlay, TheRiflesAnimationsHoldTheNextActionAndTellTheViewWhenTheyEnd) {
  PlayFixture p("getXPoints:1000", 5);
  auto* animations = p.gun().getComponent<MainAnimationsScript>();
  ASSERT_NE(animations, nullptr);
  ASSERT_TRUE(p.fireAt({0, 200, 50}));  // fired half a second ago: the fire animation has ended
  EXPECT_TRUE(animations->getCanPlayAnimation());
  p.runFor(0.5);  // the view blends the aim back in before it takes the next action
  ASSERT_TRUE(p.view().Reload());
  EXPECT_TRUE(p.view().Reloading);
  EXPECT_FALSE(animations->getCanPlayAnimation());
  EXPECT_EQ(p.gun().bulletsInGun, 5);
  p.gun().bulletsInGun = 2;
  EXPECT_FALSE(p.view().Reload());  // the reload animation holds the rifle
  EXPECT_EQ(p.gun().bulletsInGun, 2);
  p.runFor(0.6);
  EXPECT_TRUE(animations->getCanPlayAnimation());
  EXPECT_FALSE(p.view().Reloading);  // the end of the reload animation reached the view
}

}  // namespace
