// Ray casts and sphere overlaps against the query tree, with our own exact tests of primitives
// (shape_math) and Bullet's triangle walks for meshes.
#include "platform/physics/physics_system.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include "platform/physics/proxies.h"
#include "platform/physics/query_tree.h"

namespace plat {

using namespace physics_detail;

namespace {
// Triangles of a mesh in its local (unscaled) space, tested against a local ray.
struct MeshRay : btTriangleCallback {
  // dir is the world direction divided by the mesh's scale and deliberately not normalized, so t
  // and maxT stay world distances.
  Vec3 origin, dir;
  float maxT;
  bool flip;
  bool found = false;
  shapes::Hit best;
  void processTriangle(btVector3* tri, int, int) override {
    shapes::Hit h;
    if (!shapes::raycastTriangle(fromBt(tri[0]), fromBt(tri[1]), fromBt(tri[2]), origin, dir, maxT, flip, h))
      return;
    if (h.t <= Physics::kSurfaceTolerance) return;  // the origin lies on this face
    // Triangles arrive in the order of Bullet's tree, not by distance, so each accepted hit is
    // compared with the nearest so far.
    if (!found || h.t < best.t) {
      best = h;
      found = true;
    }
  }
};

// Tests triangles in world space, because under uneven scale the sphere would become an ellipsoid
// in the mesh's space.
struct MeshSphere : btTriangleCallback {
  Vec3 position, scale, worldCenter;
  Quat rotation;
  shapes::Sphere sphere;
  bool found = false;
  void processTriangle(btVector3* tri, int, int) override {
    // The callback has no way to stop Bullet's walk, so once one triangle overlaps, the rest
    // return at once.
    if (found) return;
    Vec3 w[3];
    for (int i = 0; i < 3; ++i) w[i] = position + rotation * Vec3::scale(scale, fromBt(tri[i]));
    if (shapes::overlapsTriangle(w[0], w[1], w[2], sphere)) found = true;
  }
};
// The layer's mask is cached in the member and read again only when the global layer version has
// changed, so filtering rarely touches the collider's object.
bool passes(GroupProxy::Member& m, LayerMask mask, TriggerHits triggers) {
  if (!m.solid || (triggers == TriggerHits::Ignore && m.trigger)) return false;
  if (m.layerVersion != GameObject::layerVersion()) {
    m.layerMask = Layers::maskOf(m.collider->object().layer());
    m.layerVersion = GameObject::layerVersion();
  }
  return (m.layerMask & mask) != 0;
}
float clampLength(float maxDistance) {
  // Without this test std::min would hand the NaN back and callers would reject the ray. Negative
  // lengths pass through and are rejected by the callers.
  if (!(maxDistance == maxDistance)) return Physics::kUnlimited;  // NaN
  return std::min(maxDistance, Physics::kUnlimited);
}
}  // namespace

// Culls in two stages, groups in the tree and then each member's own bounds, so that only
// colliders the ray may meet pay for a pose update. reach is shared by reference: when fn lowers
// it, later members are tested against the shorter ray.
template <class Fn>
void PhysicsSystem::forCandidatesOnRay(Vec3 origin, Vec3 d, float& reach, LayerMask mask,
                                       TriggerHits triggers, Fn&& fn) {
  RaySlabs ray(origin, d);
  forGroupsOnRay(tree_->m_root, ray, reach, [&](GroupProxy& g) {
    for (GroupProxy::Member& m : g.gathered) {
      if (!passes(m, mask, triggers)) continue;
      Vec3 lo, hi;
      float enter = 0;
      placedBounds(g, m.localMin, m.localMax, lo, hi);
      if (!ray.enters(lo, hi, reach, enter)) continue;
      // Must come before fn, whose exact tests read the world pose and shapes stored in the proxy.
      syncCollider(*m.proxy);
      fn(*m.proxy);
    }
  });
}

// Exact test of one collider whose pose is already synced. out is written only on a hit, and its
// distance is in world units because d has unit length.
bool PhysicsSystem::rayCollider(ColliderProxy& p, Vec3 o, Vec3 d, float maxT, RaycastHit& out) {
  shapes::Hit h;
  constexpr float tol = Physics::kSurfaceTolerance;
  switch (p.key.kind) {
    case Collider::Shape::Box:
      if (shapes::contains(p.box, o, tol) || !shapes::raycast(p.box, o, d, maxT, h)) return false;
      break;
    case Collider::Shape::Sphere:
      if (shapes::contains(p.sphere, o, tol) || !shapes::raycast(p.sphere, o, d, maxT, h)) return false;
      break;
    case Collider::Shape::Capsule:
      if (shapes::contains(p.capsule, o, tol) || !shapes::raycast(p.capsule, o, d, maxT, h)) return false;
      break;
    case Collider::Shape::Mesh: {
      if (!p.mesh) return false;
      Quat inv = p.rotation.inverse();
      Vec3 s = p.scale;
      auto toLocal = [&](Vec3 v) { return Vec3{v.x / s.x, v.y / s.y, v.z / s.z}; };
      MeshRay cb;
      cb.origin = toLocal(inv * (o - p.position));
      // With scale (2, 1, 1), a ray from the mesh's origin along x gets dir (0.5, 0, 0). A face at
      // world x = 10 lies at local x = 5 and is met at t = 10, the world distance.
      cb.dir = toLocal(inv * d);
      cb.maxT = maxT;
      // An odd number of negative scale factors mirrors the mesh and reverses its winding, so the
      // front-face test has to be flipped.
      cb.flip = s.x * s.y * s.z < 0;
      p.mesh->bulletShape()->performRaycast(&cb, bt(cb.origin), bt(cb.origin + cb.dir * maxT));
      if (!cb.found) return false;
      h.t = cb.best.t;
      h.point = o + d * h.t;
      // Normals are divided by the scale, not multiplied, to stay perpendicular to a stretched
      // face; the division changes their length, hence the normalization.
      h.normal = (p.rotation * toLocal(cb.best.normal)).normalized();
      break;
    }
  }
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.t;
  out.collider = p.collider;
  return true;
}

bool PhysicsSystem::sphereCollider(ColliderProxy& p, Vec3 center, float radius) {
  shapes::Sphere s{center, radius};
  switch (p.key.kind) {
    case Collider::Shape::Box:
      return shapes::overlaps(p.box, s);
    case Collider::Shape::Sphere:
      return shapes::overlaps(p.sphere, s);
    case Collider::Shape::Capsule:
      return shapes::overlaps(p.capsule, s);
    case Collider::Shape::Mesh: {
      if (!p.mesh) return false;
      Quat inv = p.rotation.inverse();
      Vec3 sc = p.scale;
      Vec3 lc = inv * (center - p.position);
      lc = {lc.x / sc.x, lc.y / sc.y, lc.z / sc.z};
      // Absolute values keep the extents positive under mirrored scale. Radius 1 with scale (2, 1,
      // 0.5) gives (0.5, 1, 2), so the search cube reaches 2 each way; the callback then decides
      // exactly.
      Vec3 ext{radius / std::fabs(sc.x), radius / std::fabs(sc.y), radius / std::fabs(sc.z)};
      // A rotated sphere's local extent is bounded by the largest axis extent.
      float e = std::max({ext.x, ext.y, ext.z});
      MeshSphere cb;
      cb.position = p.position;
      cb.rotation = p.rotation;
      cb.scale = sc;
      cb.sphere = s;
      p.mesh->bulletShape()->processAllTriangles(&cb, bt(lc - Vec3{e, e, e}), bt(lc + Vec3{e, e, e}));
      return cb.found;
    }
  }
  return false;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, TriggerHits triggers) {
  Vec3 d = direction.normalized();
  float maxT = clampLength(maxDistance);
  // Written as !(maxT > 0) to turn away zero and negative lengths alike.
  if (d == Vec3::zero() || !(maxT > 0)) return std::nullopt;
  // Has to precede the walk, which relies on the tree and the gathered members being up to date.
  prepareQuery();
  std::optional<RaycastHit> best;
  std::uint64_t bestId = 0;
  float reach = maxT;  // nothing beyond the closest hit so far can win
  forCandidatesOnRay(origin, d, reach, mask, triggers, [&](ColliderProxy& p) {
    RaycastHit hit;
    if (!rayCollider(p, origin, d, maxT, hit)) return;
    // On equal distances the lower registration id wins, so the result does not depend on the
    // order of the walk. The exact test still runs to maxT, so a hit beyond the best one can come
    // back and is dropped here.
    if (!best || hit.distance < best->distance || (hit.distance == best->distance && p.id < bestId)) {
      best = hit;
      bestId = p.id;
      reach = std::min(reach, hit.distance);
    }
  });
  return best;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  LayerMask mask, TriggerHits triggers) {
  std::vector<std::pair<std::uint64_t, RaycastHit>> hits;
  Vec3 d = direction.normalized();
  float maxT = clampLength(maxDistance);
  if (d == Vec3::zero() || !(maxT > 0)) return {};
  prepareQuery();
  // The callback never lowers this, so colliders behind the nearest hit are still visited.
  float reach = maxT;
  forCandidatesOnRay(origin, d, reach, mask, triggers, [&](ColliderProxy& p) {
    RaycastHit hit;
    if (rayCollider(p, origin, d, maxT, hit)) hits.emplace_back(p.id, hit);
  });
  // The walk's order follows bounds, not actual hit distances, so the hits need sorting; the id
  // carried beside each one settles ties.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (auto& [id, h] : hits) out.push_back(h);
  return out;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    TriggerHits triggers) {
  std::vector<std::pair<std::uint64_t, Collider*>> found;
  // Rejects negative and NaN radii; zero is allowed and asks about a single point.
  if (!(radius >= 0)) return {};
  prepareQuery();
  Vec3 r{radius, radius, radius};
  // Bounds wholly inside the sphere need no shape tests; bounds beyond it, none either.
  auto within = [&](Vec3 lo, Vec3 hi) {
    // Takes the farther face on each axis, giving the box's farthest corner. For a sphere of
    // radius 5 at the origin, bounds (1, 1, 1) to (2, 3, 3) give 4 + 9 + 9 = 22, within 25.
    return maxv(absv(lo - center), absv(hi - center)).sqrMagnitude() <= radius * radius;
  };
  auto beyond = [&](Vec3 lo, Vec3 hi) {
    // Clamping the center into the box gives the box's nearest point; a center inside the box
    // gives distance zero.
    Vec3 nearest = minv(maxv(center, lo), hi);
    return (nearest - center).sqrMagnitude() > radius * radius;
  };
  // Each group's finds come in registration order; the groups' runs are put in order by their
  // first ids, and sorted as a whole only when runs interleave.
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // [begin, end) in found
  // The walk uses the cube around the sphere, so groups near its corners can still lie outside the
  // sphere and are sorted out member by member.
  forGroupsInBox(tree_->m_root, center - r, center + r, [&](GroupProxy& g) {
    bool groupWithin = within(g.worldMin, g.worldMax);
    std::size_t begin = found.size();
    for (GroupProxy::Member& m : g.gathered) {
      if (!passes(m, mask, triggers)) continue;
      if (!groupWithin) {
        Vec3 lo, hi;
        placedBounds(g, m.localMin, m.localMax, lo, hi);
        if (beyond(lo, hi)) continue;
        // Only bounds that straddle the sphere's surface need a current pose and an exact test.
        if (!within(lo, hi)) {
          syncCollider(*m.proxy);
          if (!sphereCollider(*m.proxy, center, radius)) continue;
        }
      }
      found.emplace_back(m.id, m.collider);
    }
    // Groups without finds add no run, so reading a run's first and last entries below is valid.
    if (found.size() > begin) runs.emplace_back(begin, found.size());
  });
  std::sort(runs.begin(), runs.end(),
            [&](auto& a, auto& b) { return found[a.first].first < found[b.first].first; });
  std::vector<Collider*> out;
  out.reserve(found.size());
  std::uint64_t last = 0;
  bool ordered = true;
  for (auto [begin, end] : runs) {
    // Runs with ids 1, 2 and 5, 9 simply join. With 1, 4 and 2, 3 the second starts at 2, not
    // above 4, so the full sort is needed.
    ordered = ordered && (out.empty() || found[begin].first > last);
    for (std::size_t k = begin; k < end; ++k) out.push_back(found[k].second);
    last = found[end - 1].first;
  }
  if (!ordered) {
    // Pairs compare by id first; out already has the right size and is overwritten in place.
    std::sort(found.begin(), found.end());
    for (std::size_t k = 0; k < found.size(); ++k) out[k] = found[k].second;
  }
  return out;
}

}  // namespace plat
