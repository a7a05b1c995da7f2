// The tracer bullet: its flight from the scope, its stop on the first surface and its removal.

#include <gtest/gtest.h>

#include "game/mission/bullet_ejected.h"
#include "tests/game/targets/map_fixture.h"

namespace {

using plat::Vec3;

// A bare range: the scope one unit up looking along z, and a template for the sparks.
struct Range : mapTest::Map {
  plat::GameObject& scope = object("ScopeCam", {0, 1, 0});
  plat::GameObject& sparks = world.createTemplate("Sparks");

  BulletEjected& fire(bool tracer, bool incendiary = false) {
    plat::GameObject& b = object("Tracer", {0, 0, 0});
    // The child stands for the tracer's visible part. It is made before Intialaye, which hides it
    // when no tracer is wanted.
    object("Glow", {0, 0, 0}, &b.transform());
    auto& e = b.addComponent<BulletEjected>();
    e.incendiaryParticle = &sparks;
    e.Intialaye(scope.transform(), 880, nullptr, tracer, incendiary, false, false);
    return e;
  }
  // The box is one unit deep and centred on z, so a bullet meets it at z - 0.5.
  void wall(float z) { box("Wall", {0, 1, z}, {40, 40, 1}, false).object().setTag("Wall"); }
};

TEST(BulletEjected, FliesFromTheScopeAtAThirdOfTheBulletSpeed) {
  Range m;
  BulletEjected& b = m.fire(true);
  EXPECT_NEAR(b.speed, 880.f / 3, 1e-3f);
  EXPECT_EQ(b.transform().position(), (Vec3{0, 1, 0}));
  EXPECT_EQ(b.shootDir, Vec3::forward());
  // The sine of one degree is about 0.01745, just above the bound.
  EXPECT_GT(b.bulletStartForward.y, 0.017f);  // the hit path rises one degree at first
  m.steps(1);
  EXPECT_NEAR(b.transform().position().z, 880.f / 3 * mapTest::kStep, 1e-3f);
  EXPECT_NEAR(b.transform().position().y, 1, 1e-5f);  // straight on screen
}

TEST(BulletEjected, StopsOnTheFirstSurfaceAndIsRemovedHalfASecondLater) {
  Range m;
  m.wall(60);
  BulletEjected& b = m.fire(true);
  // The object is destroyed during the test, so its end is read through this Ref; b must not be
  // used after that.
  plat::Ref<BulletEjected> ref(b);
  m.seconds(0.3f);  // 60 units take about 0.2 s
  ASSERT_TRUE(ref);
  EXPECT_TRUE(b.bHitSomething);
  EXPECT_NEAR(b.hit.z, 59.5f, 1e-3f);
  const Vec3 stopped = b.transform().position();
  m.steps(3);
  EXPECT_EQ(b.transform().position(), stopped);
  EXPECT_EQ(b.transform().find("Sparks(Clone)"), nullptr);  // not incendiary
  // The hit came at about 0.2 s, so this wait carries the run past the half second of delay.
  m.seconds(0.5f);
  EXPECT_FALSE(ref);
}

TEST(BulletEjected, AnIncendiaryTracerShowsItsSparksOnce) {
  Range m;
  m.wall(30);
  BulletEjected& b = m.fire(true, true);
  m.seconds(0.3f);
  ASSERT_TRUE(b.bHitSomething);
  int sparks = 0;
  // The surface is met after about 0.1 s and the flight time left covers many more steps, so a
  // count of one rules out sparks on every step.
  for (int i = 0; i < b.transform().childCount(); ++i)
    sparks += b.transform().child(i).object().name() == "Sparks(Clone)";
  EXPECT_EQ(sparks, 1);
}

TEST(BulletEjected, ATracerThatMeetsNothingIsRemovedAfterFiveSeconds) {
  Range m;
  plat::Ref<BulletEjected> ref(m.fire(true));
  // 4.9 s and then 5.1 s bracket the five-second life.
  m.seconds(4.9f);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(ref->bHitSomething);
  m.seconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST(BulletEjected, ABulletWithoutTheTracerIsHiddenAndRemovedAfterTwoSeconds) {
  Range m;
  BulletEjected& b = m.fire(false);
  plat::Ref<BulletEjected> ref(b);
  // Only the child is switched off; the bullet itself lives on for its two seconds.
  EXPECT_FALSE(b.transform().child(0).object().activeSelf());
  m.seconds(1.9f);
  EXPECT_TRUE(ref);
  m.seconds(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
