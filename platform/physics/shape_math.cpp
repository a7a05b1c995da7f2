/*
 * Tests whether a shape holds a point, where a ray enters a shape, and whether two shapes touch.
 * Box tests turn the other shape into the box's frame, where the faces are axis-aligned; sphere
 * and capsule tests reduce to a squared distance from a point or segment compared with a squared
 * radius, using the closest-point helpers at the end. The ray tests write `hit` only when they
 * return true. Exact contact counts as overlap, since the limits themselves are included.
 */
#include "platform/physics/shape_math.h"

#include <cmath>
#include <initializer_list>

namespace plat::shapes {

bool contains(const Box& box, Vec3 p, float tol) {
  Vec3 l = box.rotation.inverse() * (p - box.center);
  return std::fabs(l.x) <= box.half.x + tol && std::fabs(l.y) <= box.half.y + tol &&
         std::fabs(l.z) <= box.half.z + tol;
}

bool contains(const Sphere& s, Vec3 p, float tol) {
  float r = s.radius + tol;
  return (p - s.center).sqrMagnitude() <= r * r;
}

bool contains(const Capsule& c, Vec3 p, float tol) {
  float r = c.radius + tol;
  return (p - closestPointOnSegment(p, c.a, c.b)).sqrMagnitude() <= r * r;
}

bool raycast(const Box& box, Vec3 origin, Vec3 dir, float maxT, Hit& hit) {
  Quat inv = box.rotation.inverse();
  Vec3 o = inv * (origin - box.center);
  Vec3 d = inv * dir;
  const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, hc[3] = {box.half.x, box.half.y, box.half.z};
  // The ray is inside the box while it is between both faces on every axis, so the latest entry
  // and the earliest exit bound that stretch. With half extent 1, origin x = -5 and direction +x,
  // the x axis gives t1 = 4 and t2 = 6, entering through the -x face.
  float tEnter = -mathf::kInfinity, tExit = mathf::kInfinity;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray that hardly moves along this axis stays between the two faces or outside them for
    // good; handling it here also avoids dividing by zero.
    if (std::fabs(dc[i]) < 1e-12f) {
      if (std::fabs(oc[i]) > hc[i]) return false;
      continue;
    }
    float t1 = (-hc[i] - oc[i]) / dc[i], t2 = (hc[i] - oc[i]) / dc[i];
    float s = dc[i] > 0 ? -1.f : 1.f;  // face met first
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      sign = s;
    }
    if (t2 < tExit) tExit = t2;
  }
  // A negative tEnter means the origin is inside the box or the box lies behind it, and both count
  // as a miss. axis stays -1 when every direction component was skipped.
  if (axis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxT) return false;
  float lc[3] = {oc[0] + dc[0] * tEnter, oc[1] + dc[1] * tEnter, oc[2] + dc[2] * tEnter};
  // The coordinate on the entry axis is set to the face exactly and the others are clamped, so
  // rounding cannot leave the hit point off the box's surface.
  for (int i = 0; i < 3; ++i) lc[i] = i == axis ? sign * hc[i] : mathf::clamp(lc[i], -hc[i], hc[i]);
  float nc[3] = {0, 0, 0};
  nc[axis] = sign;
  hit.t = tEnter;
  hit.point = box.center + box.rotation * Vec3{lc[0], lc[1], lc[2]};
  hit.normal = box.rotation * Vec3{nc[0], nc[1], nc[2]};
  return true;
}

namespace {
// First t >= 0 where the ray enters the sphere (origin outside).
bool sphereEntry(Vec3 center, float radius, Vec3 origin, Vec3 dir, float& t) {
  // Solves t*t + 2*b*t + c = 0, which holds only for a unit `dir`. An origin 5 away from a sphere
  // of radius 1, aimed at its centre, gives b = -5, c = 24, h = 1 and t = 4. The smaller root is
  // the entry; it is negative when the origin is inside.
  Vec3 oc = origin - center;
  float b = Vec3::dot(oc, dir);
  float c = oc.sqrMagnitude() - radius * radius;
  float h = b * b - c;
  if (h < 0) return false;
  t = -b - std::sqrt(h);
  return t >= 0;
}
}  // namespace

bool raycast(const Sphere& s, Vec3 origin, Vec3 dir, float maxT, Hit& hit) {
  float t;
  if (!sphereEntry(s.center, s.radius, origin, dir, t) || t > maxT) return false;
  hit.t = t;
  hit.point = origin + dir * t;
  hit.normal = (hit.point - s.center).normalized();
  return true;
}

bool raycast(const Capsule& c, Vec3 origin, Vec3 dir, float maxT, Hit& hit) {
  // The capsule is the union of a finite cylinder and two end spheres; for an origin outside,
  // the first entry is the earliest entry into any of them.
  float best = mathf::kInfinity;
  Vec3 normal;
  Vec3 ba = c.b - c.a, oa = origin - c.a;
  float baba = Vec3::dot(ba, ba), bard = Vec3::dot(ba, dir), baoa = Vec3::dot(ba, oa);
  // baba times the squared sine of the angle between ray and axis. Near zero the ray runs along
  // the axis and cannot enter through the side, so only the end spheres are tried.
  float k2 = baba - bard * bard;
  if (baba > 0 && k2 > 1e-12f * baba) {
    float k1 = baba * Vec3::dot(oa, dir) - baoa * bard;
    float k0 = baba * Vec3::dot(oa, oa) - baoa * baoa - c.radius * c.radius * baba;
    float h = k1 * k1 - k2 * k0;
    if (h >= 0) {
      float t = (-k1 - std::sqrt(h)) / k2;
      // Position along the axis scaled by baba: 0 is at c.a and baba at c.b. Entries outside that
      // range hit the endless cylinder beyond the segment and are left to the spheres.
      float y = baoa + t * bard;
      if (t >= 0 && y > 0 && y < baba) {
        best = t;
        Vec3 p = origin + dir * t;
        normal = (p - (c.a + ba * (y / baba))).normalized();
      }
    }
  }
  for (Vec3 end : {c.a, c.b}) {
    float t;
    if (sphereEntry(end, c.radius, origin, dir, t) && t < best) {
      best = t;
      normal = (origin + dir * t - end).normalized();
    }
  }
  if (best > maxT) return false;
  hit.t = best;
  hit.point = origin + dir * best;
  hit.normal = normal;
  return true;
}

bool raycastTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 origin, Vec3 dir, float maxT, bool flip, Hit& hit) {
  Vec3 e1 = b - a, e2 = c - a;
  Vec3 n = Vec3::cross(e1, e2);
  if (flip) n = -n;
  // `flip` affects only this facing test and the reported normal. The solution below works for
  // either winding, because dividing by det cancels its sign.
  if (Vec3::dot(n, dir) >= 0) return false;  // back face or edge-on
  Vec3 p = Vec3::cross(dir, e2);
  float det = Vec3::dot(e1, p);
  if (std::fabs(det) < 1e-20f) return false;
  float inv = 1.f / det;
  Vec3 s = origin - a;
  // u and v are the weights of b and c in the hit point a + e1 * u + e2 * v; it lies in the
  // triangle when both are at least 0 and their sum is at most 1.
  float u = Vec3::dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  Vec3 q = Vec3::cross(s, e1);
  float v = Vec3::dot(dir, q) * inv;
  if (v < 0 || u + v > 1) return false;
  float t = Vec3::dot(e2, q) * inv;
  if (t < 0 || t > maxT) return false;
  hit.t = t;
  hit.point = origin + dir * t;
  hit.normal = n.normalized();
  return true;
}

bool overlaps(const Box& box, const Sphere& s) {
  Vec3 l = box.rotation.inverse() * (s.center - box.center);
  // The clamped point is the box's nearest point to the sphere's centre; for a centre inside the
  // box it is the centre itself, giving distance 0.
  Vec3 q{mathf::clamp(l.x, -box.half.x, box.half.x), mathf::clamp(l.y, -box.half.y, box.half.y),
         mathf::clamp(l.z, -box.half.z, box.half.z)};
  return (l - q).sqrMagnitude() <= s.radius * s.radius;
}

bool overlaps(const Sphere& a, const Sphere& s) {
  float r = a.radius + s.radius;
  return (a.center - s.center).sqrMagnitude() <= r * r;
}

bool overlaps(const Capsule& c, const Sphere& s) {
  float r = c.radius + s.radius;
  return (s.center - closestPointOnSegment(s.center, c.a, c.b)).sqrMagnitude() <= r * r;
}

bool overlaps(const Box& a, const Box& b) {
  // Separating axes: the faces of both boxes and the cross products of their edges, all measured
  // in a's frame through the rotation between the boxes.
  Vec3 axesA[3] = {a.rotation * Vec3::right(), a.rotation * Vec3::up(), a.rotation * Vec3::forward()};
  Vec3 axesB[3] = {b.rotation * Vec3::right(), b.rotation * Vec3::up(), b.rotation * Vec3::forward()};
  float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
  Vec3 d = b.center - a.center;
  float r[3][3], ar[3][3], t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = Vec3::dot(d, axesA[i]);
    for (int j = 0; j < 3; ++j) {
      // r[i][j] is the cosine between a's axis i and b's axis j; t is b's centre in a's frame, and
      // tb below gives the same offset along b's axes.
      r[i][j] = Vec3::dot(axesA[i], axesB[j]);
      ar[i][j] = std::fabs(r[i][j]);
    }
  }
  auto tb = [&](int j) { return t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]; };
  // Quick answer for boxes holding the other's centre (parts inside a person's volume).
  if (std::fabs(t[0]) <= ha[0] && std::fabs(t[1]) <= ha[1] && std::fabs(t[2]) <= ha[2]) return true;
  if (std::fabs(tb(0)) <= hb[0] && std::fabs(tb(1)) <= hb[1] && std::fabs(tb(2)) <= hb[2]) return true;
  // Boxes are apart along an axis when their centres' distance exceeds the sum of both extents on
  // it: aligned boxes of half extent 1 with centres 2.5 apart give 2.5 > 2.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(tb(j)) > ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j]) return false;
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      if (1 - r[i][j] * r[i][j] < 1e-12f) continue;  // parallel edges: covered by the face axes
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      // The cross-product axis is not unit length, but both sides carry the same scale, so the
      // comparison still holds.
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool overlaps(const Box& box, const Capsule& c) {
  // In the box's frame the squared distance from the segment's points to the box is convex along
  // the segment: a golden-section search finds its least value.
  Quat inv = box.rotation.inverse();
  Vec3 a = inv * (c.a - box.center), b = inv * (c.b - box.center);
  auto distance2 = [&](float t) {
    Vec3 p = a + (b - a) * t;
    Vec3 q{mathf::clamp(p.x, -box.half.x, box.half.x), mathf::clamp(p.y, -box.half.y, box.half.y),
           mathf::clamp(p.z, -box.half.z, box.half.z)};
    return (p - q).sqrMagnitude();
  };
  float r2 = c.radius * c.radius;
  // The search below samples only points between the ends, so the ends are tested first.
  if (distance2(0) <= r2 || distance2(1) <= r2) return true;
  constexpr float kGolden = 0.6180340f;
  float lo = 0, hi = 1;
  float m1 = hi - kGolden * (hi - lo), m2 = lo + kGolden * (hi - lo);
  float f1 = distance2(m1), f2 = distance2(m2);
  for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
    if (f1 <= r2 || f2 <= r2) return true;
    // Keeps the part holding the least value, with lo < m1 < m2 < hi. The golden ratio puts one
    // old sample where the next step needs it, so each step costs one new distance. The width
    // limit is reached after about 29 steps.
    if (f1 < f2) {
      hi = m2;
      m2 = m1;
      f2 = f1;
      m1 = hi - kGolden * (hi - lo);
      f1 = distance2(m1);
    } else {
      lo = m1;
      m1 = m2;
      f1 = f2;
      m2 = lo + kGolden * (hi - lo);
      f2 = distance2(m2);
    }
  }
  return std::min(f1, f2) <= r2;
}

bool overlaps(const Capsule& a, const Capsule& b) {
  float r = a.radius + b.radius;
  return segmentSegmentDistanceSquared(a.a, a.b, b.a, b.b) <= r * r;
}

bool overlapsTriangle(Vec3 a, Vec3 b, Vec3 c, const Sphere& s) {
  return (s.center - closestPointOnTriangle(s.center, a, b, c)).sqrMagnitude() <= s.radius * s.radius;
}

Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // A segment of no length has no direction to project on, and dividing by len2 would fail.
  if (len2 <= 0) return a;
  float t = mathf::clamp01(Vec3::dot(p - a, ab) / len2);
  return a + ab * t;
}

float segmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vec3::dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return r.sqrMagnitude();
  if (a <= 1e-12f) {
    t = mathf::clamp01(f / e);
  } else {
    float c = Vec3::dot(d1, r);
    if (e <= 1e-12f) {
      s = mathf::clamp01(-c / a);
    } else {
      float b = Vec3::dot(d1, d2), denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and t follows from it.
      s = denom > 1e-12f ? mathf::clamp01((b * f - c * e) / denom) : 0.f;
      t = (b * s + f) / e;
      // When the best t falls off the second segment it is fixed at that end, and s must be worked
      // out again for that endpoint.
      if (t < 0) {
        t = 0;
        s = mathf::clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = mathf::clamp01((b - c) / a);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

Vec3 closestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vec3::dot(ab, ap), d2 = Vec3::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = Vec3::dot(ab, bp), d4 = Vec3::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // Beside edge ab, p projects onto the edge. For a = (0,0,0), b = (2,0,0), c = (0,2,0) and p =
  // (1,-1,0), d1 = 2, d3 = -2 and vc = -8, giving a + ab * 0.5 = (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = Vec3::dot(ab, cp), d6 = Vec3::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Corners and edges have been ruled out, so p projects inside the triangle, and va, vb and vc
  // divided by their sum are the corner weights.
  float denom = 1.f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace plat::shapes
