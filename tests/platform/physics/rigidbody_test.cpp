/*
 * Steps small scenes at a fixed kStep and compares how bodies move with values worked out by hand:
 * forces, explosions, gravity, kinematic bodies, teleports and child colliders. Tests that need
 * motion from a single cause start from floatingBody, which has no gravity. Table-driven tests
 * build a new scene for each case, so no body or speed is carried over. Changes made through a
 * Rigidbody or Transform show their effect on motion after the next step, hence the calls to
 * steps() before the checks.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace plat {
namespace {
using testing::kStep;
using testing::PhysicsScene;
using Mode = Rigidbody::ForceMode;

// Gravity is off so that any change of speed comes from what the test itself applies.
Rigidbody& floatingBody(PhysicsScene& s, const std::string& name, Vec3 pos, float mass) {
  GameObject& o = s.object(name, pos);
  o.addComponent<SphereCollider>().setRadius(0.5f);
  auto& rb = o.addComponent<Rigidbody>();
  rb.setMass(mass);
  rb.setUseGravity(false);
  return rb;
}

TEST(Rigidbody, ForceModes) {
  // Force and Impulse are divided by the mass, and Force and Acceleration are multiplied by the
  // step. The speeds are 0.1, 0.2, 5 and 10 in this order.
  struct Case {
    Mode mode;
    float expectedSpeed;  // mass 2, force 10, one step of 0.02 s
  } cases[] = {
      {Mode::Force, 10.f / 2 * kStep},
      {Mode::Acceleration, 10.f * kStep},
      {Mode::Impulse, 10.f / 2},
      {Mode::VelocityChange, 10.f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    PhysicsScene s;
    auto& rb = floatingBody(s, "Body", {0, 0, 0}, 2);
    rb.addForce({10, 0, 0}, c.mode);
    EXPECT_EQ(rb.velocity(), Vec3::zero());  // applied in the next step
    s.steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
    s.steps(1);  // a force lasts one step
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
    // The speed is gained before the body is moved in the first step, so both steps count in full:
    // the impulse gives 5 * 2 * 0.02 = 0.2.
    EXPECT_NEAR(rb.transform().position().x, c.expectedSpeed * 2 * kStep, 1e-4f);
  }
}

TEST(Rigidbody, ExplosionForceFallsOffLinearlyAndLiftsWithTheModifier) {
  // The share of the force is 1 - distance / radius: at 5 of 10 it is 0.5, giving 100 * 0.5 * 0.02
  // = 1. The upwards value of 5 lowers the source for the direction only, hence the even split
  // between x and y; the share still uses the true distance of 5.
  struct Case {
    Vec3 pos;
    float upwards;
    Vec3 expectedVelocity;  // force 100, radius 10, mass 1, one step
  } cases[] = {
      {{5, 0, 0}, 0, {100 * 0.5f * kStep, 0, 0}},
      {{2, 0, 0}, 0, {100 * 0.8f * kStep, 0, 0}},
      {{5, 0, 0}, 5, {100 * 0.5f * kStep * std::sqrt(0.5f), 100 * 0.5f * kStep * std::sqrt(0.5f), 0}},
      {{12, 0, 0}, 0, {0, 0, 0}},  // outside the radius
  };
  for (auto& c : cases) {
    PhysicsScene s;
    auto& rb = floatingBody(s, "Body", c.pos, 1);
    rb.addExplosionForce(100, {0, 0, 0}, 10, c.upwards);
    s.steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, c.expectedVelocity.y, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, c.expectedVelocity.z, 1e-4f);
  }
}

TEST(Rigidbody, FallsUnderGravityAndLandsOnStaticGround) {
  PhysicsScene s;
  s.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = s.object("Crate", {0, 5, 0});
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  s.steps(10);
  float y = crate.transform().position().y;
  EXPECT_LT(y, 5);
  EXPECT_GT(y, 4);
  s.steps(200);
  // The ground's top is at y = 0 and the crate's half height is 0.5; the tolerance allows for a
  // small settling gap.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransformAndSwitchToFalling) {
  PhysicsScene s;
  GameObject& person = s.object("Person", {0, 10, 0});
  person.addComponent<CapsuleCollider>();
  auto& rb = person.addComponent<Rigidbody>();
  rb.setKinematic(true);
  rb.addForce({0, 100, 0}, Mode::VelocityChange);  // ignored
  s.steps(10);
  EXPECT_EQ(person.transform().position(), (Vec3{0, 10, 0}));
  person.transform().setPosition({3, 10, 0});
  s.steps(1);
  EXPECT_EQ(Physics::raycast({3, 20, 0}, {0, -1, 0})->object().name(), "Person");
  rb.setKinematic(false);
  s.steps(10);
  EXPECT_LT(person.transform().position().y, 10);
  // The move to x = 3 made while kinematic must leave no sideways speed behind when the body
  // starts to fall.
  EXPECT_FLOAT_EQ(person.transform().position().x, 3);
  rb.setKinematic(true);
  Vec3 held = person.transform().position();
  s.steps(5);
  EXPECT_EQ(person.transform().position(), held);
}

TEST(Rigidbody, FreezeRotationKeepsTheBodyUpright) {
  for (bool freeze : {false, true}) {
    PhysicsScene s;
    auto& rb = floatingBody(s, "Body", {0, 0, 0}, 1);
    rb.setFreezeRotation(freeze);
    rb.setAngularVelocity({0, 0, 3});
    // A frozen body must not turn at all, hence the exact zero below, while a free one need only
    // have turned clearly.
    s.steps(10);
    float angle = Quat::angle(rb.transform().rotation(), Quat::identity());
    if (freeze)
      EXPECT_EQ(angle, 0);
    else
      EXPECT_GT(angle, 5);
  }
}

TEST(Rigidbody, GameCodeMayTeleportADynamicBody) {
  PhysicsScene s;
  auto& rb = floatingBody(s, "Body", {0, 0, 0}, 1);
  rb.setVelocity({1, 0, 0});
  s.steps(5);
  rb.transform().setPosition({50, 0, 0});
  s.steps(1);
  // The body continues from the new place with its old speed: one step at 1 unit per second adds
  // 0.02.
  EXPECT_NEAR(rb.transform().position().x, 50 + kStep, 1e-4f);
}

TEST(Rigidbody, PartsOfABodyMoveWithIt) {
  PhysicsScene s;
  GameObject& crate = s.object("Crate", {0, 0, 0});
  auto& rb = crate.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  s.box("Lid", {0, 1, 0}, {1, 0.2f, 1}, false, &crate.transform());
  rb.setVelocity({0, 0, 5});
  s.steps(10);
  // After 0.2 s at speed 5 the lid is centred on z = 1 and covers 0.5 to 1.5. Had it stayed
  // behind, its edge would be at 0.5 and the ray would miss.
  auto hit = Physics::raycast({0, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Lid");
  EXPECT_EQ(hit->rigidbody(), &rb);
}

TEST(Rigidbody, RegistryKnowsThePhysicsTypes) {
  ComponentRegistry r;
  registerPhysicsComponents(r);
  for (auto name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody"})
    EXPECT_TRUE(r.has(name)) << name;
  auto c = r.create("BoxCollider");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->typeName(), "BoxCollider");
}

// A kinematic platform carried a long way while nothing was simulated, then a ball is set down on
// it: the ball is only lifted gently. (Steps with nothing dynamic skip the simulation, and the platform must
// not seem to sweep from where it stood before.)
TEST(Rigidbody, AKinematicBodyMovedWhileNothingFellPushesOnlyAtItsOwnPace) {
  PhysicsScene s;
  auto& platform = s.box("Platform", {0, 0, 0}, {4, 0.5f, 4});
  auto& carrier = platform.object().addComponent<Rigidbody>();
  carrier.setKinematic(true);
  for (int i = 0; i < 50; ++i) {
    platform.transform().translate({0, 0.4f, 0});  // 20 m/s upwards, over one second
    s.steps(1);
  }
  platform.transform().translate({0, 0.01f, 0});  // then at 0.5 m/s
  // Half the platform's thickness plus the ball's radius is 0.75, so at 0.74 the ball starts 0.01
  // deep in the platform and contact is certain.
  GameObject& ball = s.object("Ball", platform.transform().position() + Vec3{0, 0.74f, 0});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  auto& rb = ball.addComponent<Rigidbody>();
  rb.setMass(1);
  for (int i = 0; i < 5; ++i) {
    s.steps(1);
    // Moved after each step, so every step sees exactly one 0.01 advance, the first being the one
    // made before the loop.
    platform.transform().translate({0, 0.01f, 0});
  }
  // The bound lies above the platform's present 0.5 m/s and far below its earlier 20 m/s, so a
  // push from the old motion would fail here.
  EXPECT_LT(rb.velocity().magnitude(), 2.f);
  EXPECT_GT(ball.transform().position().y, platform.transform().position().y);
}

}  // namespace
}  // namespace plat
