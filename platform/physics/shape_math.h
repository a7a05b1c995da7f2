#pragma once
// Exact ray and sphere tests against boxes, spheres and capsules in world space. The ray is
// origin + direction * t with a unit direction; hits report the entry point only.

#include "platform/core/math.h"

namespace plat::shapes {

struct Hit {
  float t = 0;
  Vec3 point;
  Vec3 normal;
};

// A box of half extents `half` centred at `center` and turned by `rotation`.
struct Box {
  Vec3 center;
  Quat rotation;
  Vec3 half;
};
struct Sphere {
  Vec3 center;
  float radius = 0;
};
// Segment a-b swept by radius.
struct Capsule {
  Vec3 a, b;
  float radius = 0;
};

bool contains(const Box& box, Vec3 p, float tolerance);
bool contains(const Sphere& s, Vec3 p, float tolerance);
bool contains(const Capsule& c, Vec3 p, float tolerance);

// Entry hit with 0 <= t <= maxT for an origin outside the shape.
bool raycast(const Box& box, Vec3 origin, Vec3 dir, float maxT, Hit& hit);
bool raycast(const Sphere& s, Vec3 origin, Vec3 dir, float maxT, Hit& hit);
bool raycast(const Capsule& c, Vec3 origin, Vec3 dir, float maxT, Hit& hit);
// Hit on the triangle's front face (normal cross(b - a, c - a)); `flip` swaps the faces.
bool raycastTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 origin, Vec3 dir, float maxT, bool flip, Hit& hit);

bool overlaps(const Box& box, const Sphere& s);
bool overlaps(const Sphere& a, const Sphere& s);
bool overlaps(const Capsule& c, const Sphere& s);
bool overlaps(const Box& a, const Box& b);
bool overlaps(const Box& box, const Capsule& c);
bool overlaps(const Capsule& a, const Capsule& b);
bool overlapsTriangle(Vec3 a, Vec3 b, Vec3 c, const Sphere& s);

Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
// Squared distance between the segments p1-q1 and p2-q2.
float segmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
Vec3 closestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

}  // namespace plat::shapes
