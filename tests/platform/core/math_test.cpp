/*
 * Pins down the conventions of the vector, quaternion and matrix types by applying rotations to
 * known directions and comparing the results within a tolerance. Angles are in degrees, and a
 * product of rotations applies its right factor first.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, PositiveYawTurnsRightAndNegativePitchLooksUp) {
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  expectNear(Quat::euler(-90, 0, 0) * Vec3::forward(), Vec3::up());
  expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
}

TEST(Math, EulerAppliesRollThenPitchThenYaw) {
  Quat q = Quat::euler(30, 40, 50);
  // Read from right to left, this rolls 50 about z, then pitches 30 about x, then yaws 40 about y.
  // Swapping factors gives another rotation.
  Quat composed = Quat::euler(0, 40, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 50);
  Vec3 v{0.3f, -0.2f, 0.9f};
  expectNear(q * v, composed * v);
}

TEST(Math, EulerAnglesRoundTrip) {
  struct Case {
    Vec3 in, out;
  };
  // Negative angles come back wrapped into the full turn: -10 is read as 350.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
      {{0, 270, 0}, {0, 270, 0}},   {{89, 45, 0}, {89, 45, 0}},
      {{0, 0, 0}, {0, 0, 0}},       {{45, 0, 170}, {45, 0, 170}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    expectNear(Quat::euler(c.in).eulerAngles(), c.out, 2e-2f);
  }
}

TEST(Math, LookAndFromToRotations) {
  Vec3 dir = Vec3{1, 1, 1}.normalized();
  expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir);
  // Up stays in the plane of forward and world up.
  Vec3 up = Quat::lookRotation(Vec3::right()) * Vec3::up();
  expectNear(up, Vec3::up());
  // Opposite directions have no unique rotation axis, so only the rotated vector is checked, not
  // the quaternion.
  expectNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::forward(), Vec3::back());
  expectNear(Quat::fromToRotation(Vec3::forward(), dir) * Vec3::forward(), dir);
  // Looking straight up makes forward parallel to world up, which leaves the roll undefined;
  // forward must still be right.
  expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
}

TEST(Math, InterpolationClampsFactor) {
  EXPECT_EQ(Vec3::lerp({0, 0, 0}, {10, 0, 0}, 2.f), (Vec3{10, 0, 0}));
  EXPECT_EQ(Vec3::lerp({0, 0, 0}, {10, 0, 0}, -1.f), (Vec3{0, 0, 0}));
  // Direction and length are blended separately: halfway between lengths 1 and 2 is 1.5.
  expectNear(Vec3::slerp({1, 0, 0}, {0, 0, 2}, 0.5f), Vec3{1, 0, 1}.normalized() * 1.5f);
  expectNear(Vec3::slerp({1, 0, 0}, {0, 0, 2}, 9.f), {0, 0, 2});
  Quat a = Quat::euler(0, 0, 0), b = Quat::euler(0, 90, 0);
  EXPECT_NEAR(Quat::angle(a, Quat::slerp(a, b, 0.5f)), 45.f, 1e-3f);
  EXPECT_NEAR(Quat::angle(a, Quat::slerp(a, b, 5.f)), 90.f, 1e-3f);
  EXPECT_EQ(Quat::angle(b, b), 0.f);
}

TEST(Math, AnglesAndMatrices) {
  EXPECT_NEAR(Vec3::angle({1, 0, 0}, {0, 1, 0}), 90.f, 1e-4f);
  EXPECT_EQ(Vec3::angle({0, 0, 0}, {0, 1, 0}), 0.f);
  EXPECT_NEAR(mathf::atan2Deg(1, 0), 90.f, 1e-4f);
  EXPECT_NEAR(mathf::deltaAngle(350, 10), 20.f, 1e-4f);
  Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 2, 2});
  // Scale acts first, then rotation, then translation: (0,0,1) becomes (0,0,2), yaw turns it to
  // (2,0,0), and adding (1,2,3) gives (3,2,3).
  expectNear(m.multiplyPoint({0, 0, 1}), {3, 2, 3});
  expectNear(m.inverse().multiplyPoint({3, 2, 3}), {0, 0, 1});
}
