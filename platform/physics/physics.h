#pragma once
// Queries against the current world's colliders, at the poses their transforms have when the query
// runs. One exception: a collider with no rigid body above it that has never moved, moved after
// the frame's first query, is found where it stood until the next frame (or syncTransforms).

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace plat {

enum class TriggerHits { Collide, Ignore };

namespace Physics {
// "Unlimited" ray length: longer than any map. Longer rays (and infinity) are cut to it.
inline constexpr float kUnlimited = 10000.f;
// A ray whose origin lies within this distance of a collider's surface (or inside it) skips that
// collider; mesh faces closer than this to the origin are skipped too.
inline constexpr float kSurfaceTolerance = 1e-3f;

// Closest hit. Colliders containing the origin (or with the origin on their surface) are skipped;
// meshes are hit on their front faces only; triggers are hit unless told otherwise.
std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                  LayerMask mask = Layers::DefaultRaycast,
                                  TriggerHits triggers = TriggerHits::Collide);
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                  LayerMask mask = Layers::DefaultRaycast,
                                  TriggerHits triggers = TriggerHits::Collide);
// Every collider the ray meets (its closest hit on each), nearest first; equal distances in
// registration order.
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                   LayerMask mask = Layers::DefaultRaycast,
                                   TriggerHits triggers = TriggerHits::Collide);
// The segment from -> to.
std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, LayerMask mask = Layers::DefaultRaycast,
                                   TriggerHits triggers = TriggerHits::Collide);
// Every collider overlapping the sphere, in collider registration order.
std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = Layers::All,
                                     TriggerHits triggers = TriggerHits::Collide);

Vec3 gravity();
void setGravity(Vec3 g);
// Brings collider poses up to date with the transforms now.
void syncTransforms();
}  // namespace Physics

}  // namespace plat
