// The exact overlap tests used for triggers, checked against Bullet's signed distance on many
// random placements of boxes, spheres and capsules.

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/random.h"
#include "platform/physics/shape_math.h"

namespace plat::shapes {
namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

Vec3 randomVec(float lo, float hi) {
  return {Random::range(lo, hi), Random::range(lo, hi), Random::range(lo, hi)};
}
Quat randomRotation() { return Quat::euler(randomVec(-180, 180)); }

// One random shape, as our record and as a Bullet shape with its pose.
struct Placed {
  enum Kind { kBox, kSphere, kCapsule } kind;
  Box box;
  Sphere sphere;
  Capsule capsule;
  std::unique_ptr<btConvexShape> shape;
  btTransform pose;
};

Placed randomShape(int kind) {
  Placed p{Placed::Kind(kind), {}, {}, {}, nullptr, {}};
  Vec3 center = randomVec(-1.5f, 1.5f);
  Quat rot = randomRotation();
  p.pose = btTransform(bt(rot), bt(center));
  if (kind == Placed::kBox) {
    p.box = {center, rot, randomVec(0.1f, 1.2f)};
    p.shape = std::make_unique<btBoxShape>(bt(p.box.half));
    p.shape->setMargin(0);  // a sharp box: with a margin Bullet rounds its edges
  } else if (kind == Placed::kSphere) {
    p.sphere = {center, Random::range(0.1f, 1.f)};
    p.shape = std::make_unique<btSphereShape>(p.sphere.radius);
  } else {
    float r = Random::range(0.05f, 0.6f), half = Random::range(0.f, 1.f);
    Vec3 axis = rot * Vec3::up();
    p.capsule = {center - axis * half, center + axis * half, r};
    p.shape = std::make_unique<btCapsuleShape>(r, 2 * half);
  }
  return p;
}

bool ours(const Placed& a, const Placed& b) {
  switch (a.kind * 3 + b.kind) {
    case 0:
      return overlaps(a.box, b.box);
    case 1:
      return overlaps(a.box, b.sphere);
    case 2:
      return overlaps(a.box, b.capsule);
    case 4:
      return overlaps(a.sphere, b.sphere);
    case 5:
      return overlaps(b.capsule, a.sphere);
    case 8:
      return overlaps(a.capsule, b.capsule);
    default:
      return false;
  }
}

TEST(ShapeOverlap, AgreesWithBulletOnRandomPlacementsOfEveryPairOfKinds) {
  Random::seed(7);
  const char* names[] = {"box", "sphere", "capsule"};
  for (int ka = 0; ka < 3; ++ka)
    for (int kb = ka; kb < 3; ++kb) {
      int overlapping = 0, separate = 0;
      for (int i = 0; i < 3000; ++i) {
        Placed a = randomShape(ka), b = randomShape(kb);
        // Bullet measures between the shapes' cores (the shape shrunk by its margin): the box,
        // a sphere's centre, a capsule's segment.
        btGjkEpaSolver2::sResults results;
        bool apart = btGjkEpaSolver2::Distance(a.shape.get(), a.pose, b.shape.get(), b.pose,
                                               btVector3(1, 0, 0), results);
        float margins = float(a.shape->getMargin() + b.shape->getMargin());
        float d = float(results.distance) - margins;
        if (!apart) {
          if (!btGjkEpaSolver2::Penetration(a.shape.get(), a.pose, b.shape.get(), b.pose, btVector3(1, 0, 0),
                                            results, false))
            continue;                             // neither search settled
          d = float(results.distance) - margins;  // negative: the depth
        }
        // Too close to touching to call either way: Bullet's search stops within a few hundredths.
        if (std::fabs(d) < 0.05f) continue;
        bool expected = d < 0;
        (expected ? overlapping : separate)++;
        ASSERT_EQ(ours(a, b), expected)
            << names[ka] << " / " << names[kb] << " case " << i << " distance " << d;
      }
      // Both outcomes came up often enough for the comparison to mean something.
      EXPECT_GT(overlapping, 300) << names[ka] << " / " << names[kb];
      EXPECT_GT(separate, 300) << names[ka] << " / " << names[kb];
    }
}

TEST(ShapeOverlap, TouchingCountsAndParallelEdgesDoNotHideASeparation) {
  Box unit{{0, 0, 0}, Quat::identity(), {0.5f, 0.5f, 0.5f}};
  Box touching{{1, 0, 0}, Quat::identity(), {0.5f, 0.5f, 0.5f}};
  Box apart{{1.01f, 0.3f, 0}, Quat::identity(), {0.5f, 0.5f, 0.5f}};
  EXPECT_TRUE(overlaps(unit, touching));
  EXPECT_FALSE(overlaps(unit, apart));
  // A capsule lying along a face, just off it, and one whose rounded end reaches the box.
  EXPECT_FALSE(overlaps(unit, Capsule{{-2, 0.62f, 0}, {2, 0.62f, 0}, 0.1f}));
  EXPECT_TRUE(overlaps(unit, Capsule{{0.55f, 0.55f, 0}, {3, 3, 0}, 0.1f}));
  // Zero-length capsules are spheres.
  EXPECT_TRUE(overlaps(Capsule{{0, 0, 0}, {0, 0, 0}, 0.5f}, Capsule{{0.9f, 0, 0}, {0.9f, 0, 0}, 0.5f}));
  EXPECT_FALSE(overlaps(Capsule{{0, 0, 0}, {0, 0, 0}, 0.5f}, Capsule{{1.1f, 0, 0}, {1.1f, 0, 0}, 0.5f}));
}

}  // namespace
}  // namespace plat::shapes
