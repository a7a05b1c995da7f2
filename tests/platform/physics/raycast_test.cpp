/*
 * Builds tiny scenes with PhysicsScene and checks what rays, segments and sphere overlaps report
 * about them. Colliders are placed at round coordinates so that each expected distance is the gap
 * from the ray's origin to a near face, for example a box of depth 1 at z = 10 is met at 9.5. Most
 * tests query straight after the set-up, without a world step, so they also need queries to see
 * colliders just added or changed. Rays look for the closest hit that the mask and trigger setting
 * let through, while overlaps return the whole set in registration order.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace plat {
namespace {
using testing::PhysicsScene;

// One ray and the exact hit it must give; name labels the face in the trace of a failing case.
struct FaceCase {
  const char* name;
  Vec3 origin, direction;
  Vec3 point, normal;
  float distance;
};

// A 2 x 4 x 6 box centred at (10, 20, 30): faces at x 9/11, y 18/22, z 27/33.
TEST(Raycast, HitPointsAndNormalsOnBoxFacesAreExact) {
  // Each ray runs along one axis, so the distance is a plain difference: "+y" starts at 100 and
  // meets the face at 22, giving 78. The coordinates are multiples of 0.25, which floats hold
  // exactly, so the checks can ask for equality. The two other coordinates lie off the face's
  // centre in most rows, so a hit reported at the centre would fail.
  const FaceCase cases[] = {
      {"-x", {0, 20.5f, 30.25f}, {1, 0, 0}, {9, 20.5f, 30.25f}, {-1, 0, 0}, 9},
      {"+x", {20, 19, 28}, {-1, 0, 0}, {11, 19, 28}, {1, 0, 0}, 9},
      {"-y", {10.5f, 0, 31}, {0, 1, 0}, {10.5f, 18, 31}, {0, -1, 0}, 18},
      {"+y", {9.5f, 100, 29}, {0, -1, 0}, {9.5f, 22, 29}, {0, 1, 0}, 78},
      {"-z", {10, 21, 0}, {0, 0, 1}, {10, 21, 27}, {0, 0, -1}, 27},
      {"+z", {10.75f, 19.5f, 50}, {0, 0, -1}, {10.75f, 19.5f, 33}, {0, 0, 1}, 17},
  };
  PhysicsScene s;
  s.box("Box", {10, 20, 30}, {2, 4, 6});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = Physics::raycast(c.origin, c.direction);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->point, c.point);
    EXPECT_EQ(hit->normal, c.normal);
    EXPECT_EQ(hit->distance, c.distance);
    EXPECT_EQ(hit->object().name(), "Box");
  }
}

TEST(Raycast, RotatedBoxHitsItsTurnedFace) {
  PhysicsScene s;
  auto& box = s.box("Box", {0, 0, 10}, {2, 2, 2});
  box.transform().setRotation(Quat::euler(0, 45, 0));
  auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  // Half the diagonal of a 2 x 2 square is the root of 2, so the turned box begins at about z =
  // 8.59 instead of 9.
  EXPECT_NEAR(hit->distance, 10 - std::sqrt(2.f), 1e-4f);  // the leading edge
  // Moved off the middle because two faces meet at the leading edge, where either normal would be
  // right. At x = -0.5 just the left face is met, and its normal points equally toward -x and -z.
  auto side = Physics::raycast({-0.5f, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->normal.x, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(side->normal.z, -std::sqrt(0.5f), 1e-5f);
}

TEST(Raycast, ClosestHitWinsWhateverTheRegistrationOrder) {
  // Registered from the farthest to the nearest, so returning the first collider found would give
  // "Far".
  PhysicsScene s;
  s.box("Far", {0, 0, 20}, {4, 4, 1});
  s.box("Near", {0, 0, 10}, {4, 4, 1});
  s.sphere("Nearest", {0, 0, 5}, 0.5f);
  auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Nearest");
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);
  // At y = 1 the ray clears the sphere, which ends at 0.5, but stays within the boxes, which reach
  // up to 2.
  auto past = Physics::raycast({0, 1, 0}, {0, 0, 1});  // above the sphere
  ASSERT_TRUE(past);
  EXPECT_EQ(past->object().name(), "Near");
}

TEST(Raycast, CastFromAHitPointReachesTheNextSurface) {
  PhysicsScene s;
  CollisionMesh quad = testing::quadFacingMinusZ(5);
  s.box("Wall1", {0, 0, 5}, {10, 10, 1});
  s.object("Glass", {0, 0, 8}).addComponent<MeshCollider>().setMesh(&quad);
  s.box("Wall2", {0, 0, 12}, {10, 10, 1});
  std::vector<std::string> walked;
  // The odd start and slanted direction make the hit points fall on rounded coordinates, perhaps a
  // hair before or behind the true surface. The walk must still not meet the same surface twice.
  Vec3 from{0.3f, -0.2f, 0};
  Vec3 dir = Vec3{0.02f, 0.01f, 1}.normalized();
  // Five tries are more than the three surfaces, so a cast that sticks to one of them shows up as
  // repeated names and the loop still ends.
  for (int i = 0; i < 5; ++i) {
    auto hit = Physics::raycast(from, dir);
    if (!hit) break;
    walked.push_back(hit->object().name());
    // The next ray starts on the surface just hit, which works only because a collider the origin
    // lies on is skipped.
    from = hit->point;
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"Wall1", "Glass", "Wall2"}));
}

TEST(Raycast, OriginInsideOrOnAColliderSkipsIt) {
  PhysicsScene s;
  // Person spans z from -0.5 to 0.5 and Body, inside it, from -0.15 to 0.15. The starting depths
  // in the cases below are chosen against these four faces.
  auto& outer = s.box("Person", {0, 1, 0}, {1, 2, 1}, true);
  outer.object().setTag("Target");
  auto& body = s.box("Body", {0, 1, 0}, {0.4f, 1.6f, 0.3f});
  body.object().setTag("Body");
  s.box("Wall", {0, 1, 10}, {4, 4, 1});

  struct Case {
    const char* name;
    Vec3 origin, dir;
    const char* expect;
  } cases[] = {
      {"inside the outer box, outside the body", {0, 1, -0.4f}, {0, 0, 1}, "Body"},
      {"on the outer box's surface", {0, 1, -0.5f}, {0, 0, 1}, "Body"},
      {"inside both", {0, 1, 0}, {0, 0, 1}, "Wall"},
      {"on the body's surface going in", {0, 1, -0.15f}, {0, 0, 1}, "Wall"},
      {"outside all", {0, 1, -5}, {0, 0, 1}, "Person"},
      {"inside a sphere", {0, 1, 20}, {0, 0, -1}, "Wall"},
  };
  // The ball lies behind the wall, from z = 19 to 21, so rays toward +z reach the wall first. The
  // last case starts at its centre and looks back, meeting the wall's far side.
  s.sphere("Ball", {0, 1, 20}, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = Physics::raycast(c.origin, c.dir);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), c.expect);
  }
}

TEST(Raycast, MeshesAreHitOnTheirFrontFacesOnly) {
  PhysicsScene s;
  CollisionMesh quad = testing::quadFacingMinusZ(1);
  s.object("Quad", {0, 0, 5}).addComponent<MeshCollider>().setMesh(&quad);
  auto front = Physics::raycast({0.2f, 0.1f, 0}, {0, 0, 1});
  ASSERT_TRUE(front);
  EXPECT_FLOAT_EQ(front->distance, 5);
  EXPECT_EQ(front->normal, (Vec3{0, 0, -1}));
  // The same spot on the quad seen from behind: the ray passes through, since its direction agrees
  // with the face's normal.
  EXPECT_FALSE(Physics::raycast({0.2f, 0.1f, 10}, {0, 0, -1}));
}

TEST(Raycast, ScaledAndTurnedMeshKeepsItsFaces) {
  PhysicsScene s;
  CollisionMesh quad = testing::quadFacingMinusZ(1);
  GameObject& o = s.object("Quad", {5, 0, 0});
  // The quad reaches 3 units from its centre instead of 1, so the hit at y = 2.5 needs the scale
  // to be applied, while y = 3.5 must still miss.
  o.transform().setLocalScale({3, 3, 3});
  o.transform().setRotation(Quat::euler(0, -90, 0));  // local -z (the front) turns to +x
  o.addComponent<MeshCollider>().setMesh(&quad);
  auto hit = Physics::raycast({10, 2.5f, 0.5f}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 5, 1e-5f);
  EXPECT_NEAR(hit->normal.x, 1, 1e-5f);
  EXPECT_NEAR(hit->distance, 5, 1e-5f);
  EXPECT_FALSE(Physics::raycast({0, 2.5f, 0.5f}, {1, 0, 0}));    // the back
  EXPECT_FALSE(Physics::raycast({10, 3.5f, 0.5f}, {-1, 0, 0}));  // above the scaled quad
}

TEST(Raycast, TriggersAreHitUnlessIgnored) {
  PhysicsScene s;
  s.box("Volume", {0, 0, 5}, {2, 2, 2}, true);
  s.box("Wall", {0, 0, 10}, {2, 2, 2});
  // With the default arguments a trigger stops a ray like a solid collider.
  EXPECT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1})->object().name(), "Volume");
  EXPECT_EQ(
      Physics::raycast({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, Layers::DefaultRaycast, TriggerHits::Ignore)
          ->object()
          .name(),
      "Wall");
}

TEST(Raycast, LayerMasks) {
  PhysicsScene s;
  // The boxes stand one behind the other, so the name returned tells which is the nearest one the
  // mask lets through. "Plain", at the back, is reached only if both others are filtered out.
  s.box("Ignored", {0, 0, 2}, {2, 2, 1}).object().setLayer(Layers::IgnoreRaycast);
  s.box("Ui", {0, 0, 4}, {2, 2, 1}).object().setLayer(Layers::UI);
  s.box("Plain", {0, 0, 6}, {2, 2, 1});
  struct Case {
    LayerMask mask;
    const char* expect;
  } cases[] = {
      {Layers::DefaultRaycast, "Ui"},
      {Layers::All, "Ignored"},
      {Layers::maskOf(Layers::Default), "Plain"},
      {Layers::maskOf(Layers::IgnoreRaycast), "Ignored"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expect);
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, c.mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), c.expect);
  }
  // No collider is on layer 7, so the ray goes through all three boxes.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, Layers::maskOf(7)));
}

TEST(Raycast, LayerNames) {
  EXPECT_EQ(Layers::nameToLayer("Default"), 0);
  EXPECT_EQ(Layers::nameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::nameToLayer("UI"), 5);
  EXPECT_EQ(Layers::nameToLayer("NoSuchLayer"), -1);
  // defineLayer refuses an index that has a name already, and further down a name that is already
  // used by another index.
  EXPECT_FALSE(Layers::defineLayer(5, "Other"));  // built in
  EXPECT_TRUE(Layers::defineLayer(9, "People"));
  EXPECT_EQ(Layers::nameToLayer("People"), 9);
  EXPECT_FALSE(Layers::defineLayer(10, "People"));  // taken
}

TEST(Raycast, AllHitsAreSortedByDistance) {
  PhysicsScene s;
  // Added in an order that differs from the distances, so the result has to be sorted. B is a
  // trigger and is listed too, as triggers count by default.
  s.box("C", {0, 0, 30}, {2, 2, 2});
  s.box("A", {0, 0, 10}, {2, 2, 2});
  s.sphere("B", {0, 0, 20}, 1, true);
  auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object().name(), "A");
  EXPECT_EQ(hits[1].object().name(), "B");
  EXPECT_EQ(hits[2].object().name(), "C");
  EXPECT_FLOAT_EQ(hits[0].distance, 9);
  EXPECT_FLOAT_EQ(hits[1].distance, 19);
  EXPECT_FLOAT_EQ(hits[2].distance, 29);
}

TEST(Raycast, UnlimitedLengthAndSegments) {
  PhysicsScene s;
  // Far begins at z = 8999 and Beyond at 10499. An infinite length finds the first and not the
  // second, so the limit lies between them. The boxes differ in height so that neither stands in
  // the other's ray.
  s.box("Far", {0, 0, 9000}, {2, 2, 2});
  s.box("Beyond", {0, 5, 10500}, {2, 2, 2});
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, mathf::kInfinity));
  EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, 0, 1}, mathf::kInfinity));  // past the named limit
  // One unit short of the face at 8999; the segment below ends at the same point and must miss as
  // well.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 8998));
  EXPECT_FALSE(Physics::linecast({0, 0, 0}, {0, 0, 8998}));
  auto seg = Physics::linecast({0, 0, 0}, {0, 0, 9500});
  ASSERT_TRUE(seg);
  EXPECT_FLOAT_EQ(seg->distance, 8999);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}));  // no direction
}

TEST(Raycast, SphereAndCapsuleSurfaces) {
  PhysicsScene s;
  s.sphere("Ball", {0, 0, 10}, 2);
  auto& cap = s.object("Pill", {10, 0, 0}).addComponent<CapsuleCollider>();
  cap.setRadius(0.5f);
  // With radius 0.5 the rounded ends take up half a unit each, so the straight part runs from y =
  // -1 to 1 and the tips are at -1.5 and 1.5.
  cap.setHeight(3);
  auto ball = Physics::raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(ball);
  EXPECT_FLOAT_EQ(ball->distance, 8);
  EXPECT_EQ(ball->normal, (Vec3{0, 0, -1}));
  // At y = 0.5 the ray meets the straight side, at 10 - 0.5 = 9.5.
  auto side = Physics::raycast({0, 0.5f, 0}, {1, 0, 0}, 100, Layers::DefaultRaycast);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->object().name(), "Pill");
  EXPECT_NEAR(side->distance, 9.5f, 1e-5f);
  auto top = Physics::raycast({10, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 1.5f, 1e-5f);  // the height counts the rounded ends
  EXPECT_NEAR(top->normal.y, 1, 1e-5f);
}

TEST(Raycast, DisabledDeactivatedAndDestroyedCollidersLeaveAtOnce) {
  PhysicsScene s;
  auto& a = s.box("A", {0, 0, 2}, {2, 2, 1});
  auto& b = s.box("B", {0, 0, 4}, {2, 2, 1});
  auto& c = s.box("C", {0, 0, 6}, {2, 2, 1});
  s.box("D", {0, 0, 8}, {2, 2, 1});
  // Reads the hit without checking it, which needs a collider left in the ray's path; D is never
  // switched off for that reason.
  auto first = [] { return Physics::raycast({0, 0, 0}, {0, 0, 1})->object().name(); };
  EXPECT_EQ(first(), "A");
  a.setEnabled(false);
  EXPECT_EQ(first(), "B");
  // Deactivates the whole object, where A had only its collider disabled; both must hide it from
  // the very next query, with no step between.
  b.object().setActive(false);
  EXPECT_EQ(first(), "C");
  s.world.destroy(c.object());
  EXPECT_EQ(first(), "D");
  b.object().setActive(true);
  a.setEnabled(true);
  EXPECT_EQ(first(), "A");
}

TEST(Raycast, HitReportsTheRigidBodyOfAnAncestor) {
  PhysicsScene s;
  GameObject& person = s.object("Person", {0, 0, 5});
  auto& rb = person.addComponent<Rigidbody>();
  rb.setKinematic(true);
  // The arm has a collider but no body of its own, so the hit names the arm as object and the
  // parent's body as rigidbody.
  GameObject& arm = s.object("Arm", {0, 0, 5}, &person.transform());
  arm.addComponent<BoxCollider>();
  s.box("Static", {3, 0, 5}, {1, 1, 1});
  auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->object(), &arm);
  EXPECT_EQ(hit->rigidbody(), &rb);
  EXPECT_EQ(&hit->transform().root(), &person.transform());
  // With no body on the object or above it, rigidbody() is null.
  EXPECT_EQ(Physics::raycast({3, 0, 0}, {0, 0, 1})->rigidbody(), nullptr);
}

TEST(Raycast, QueriesSeeObjectsMovedEarlierInTheFrame) {
  PhysicsScene s;
  auto& box = s.box("Box", {0, 0, 5}, {1, 1, 1});
  s.steps(1);
  box.transform().setPosition({0, 0, 8});
  Physics::syncTransforms();
  EXPECT_FLOAT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1})->distance, 7.5f);
  box.transform().setPosition({0, 0, 3});
  s.steps(1);  // the next frame brings it up to date
  EXPECT_FLOAT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1})->distance, 2.5f);
}

TEST(OverlapSphere, ResultsComeInRegistrationOrder) {
  PhysicsScene s;
  s.box("First", {3, 0, 0}, {1, 1, 1});
  s.sphere("Second", {-1, 0, 0}, 0.5f, true);
  s.box("FarAway", {30, 0, 0}, {1, 1, 1});
  auto& cap = s.object("Third", {0, 2, 0}).addComponent<CapsuleCollider>();
  cap.setRadius(0.3f);
  s.box("Fourth", {0, 0, 0}, {1, 1, 1}).object().setLayer(Layers::IgnoreRaycast);
  CollisionMesh quad = testing::quadFacingMinusZ(1);
  s.object("Fifth", {0, 0, 3.5f}).addComponent<MeshCollider>().setMesh(&quad);

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->object().name());
    return out;
  };
  // "Fourth" is found although it is on the IgnoreRaycast layer: unlike raycast, overlapSphere
  // looks at that layer by default.
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 4)),
            (std::vector<std::string>{"First", "Second", "Third", "Fourth", "Fifth"}));
  // The mask drops "Fourth" and the trigger setting drops "Second"; the rest keep their order.
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 4, Layers::DefaultRaycast, TriggerHits::Ignore)),
            (std::vector<std::string>{"First", "Third", "Fifth"}));
  // The near face of "First" is at x = 2.5 and "Fifth" lies at z = 3.5, so both are just out of
  // reach or beyond.
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 2.4f)),
            (std::vector<std::string>{"Second", "Third", "Fourth"}));
  EXPECT_TRUE(Physics::overlapSphere({100, 0, 0}, 1).empty());
}

TEST(OverlapSphere, ReEnabledColliderKeepsItsPlace) {
  PhysicsScene s;
  auto& a = s.box("A", {0, 0, 0}, {1, 1, 1});
  s.box("B", {0, 0, 0}, {1, 1, 1});
  a.setEnabled(false);
  // A comes back after B was registered, yet must not move behind it.
  a.setEnabled(true);
  auto found = Physics::overlapSphere({0, 0, 0}, 1);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->object().name(), "A");
}

}  // namespace
}  // namespace plat
