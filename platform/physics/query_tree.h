#pragma once
// Walking the query tree of groups: boxes and rays against the groups' leaves, and a group's
// members' bounds where the group was last placed.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <utility>
#include <vector>

#include "platform/physics/proxies.h"

namespace plat::physics_detail {

// The bounds of the box lo..hi turned by `rotation` and moved by `offset`.
inline void turnBounds(Vec3 lo, Vec3 hi, Quat rotation, Vec3 offset, Vec3& outLo, Vec3& outHi) {
  Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  Vec3 ax = rotation * Vec3::right(), ay = rotation * Vec3::up(), az = rotation * Vec3::forward();
  Vec3 we = absv(ax) * e.x + absv(ay) * e.y + absv(az) * e.z;
  Vec3 wc = offset + rotation * c;
  outLo = wc - we;
  outHi = wc + we;
}

// World bounds of a box in the group's frame, where the group was last placed.
inline void placedBounds(const GroupProxy& g, Vec3 lo, Vec3 hi, Vec3& outLo, Vec3& outHi) {
  Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  const Vec3* a = g.rootAxes;
  Vec3 we = absv(a[0]) * e.x + absv(a[1]) * e.y + absv(a[2]) * e.z;
  Vec3 wc = g.rootPosition + a[0] * c.x + a[1] * c.y + a[2] * c.z;
  outLo = wc - we;
  outHi = wc + we;
}

// Walks the tree without allocating while it is shallow (it always is in practice).
class NodeStack {
 public:
  void push(const btDbvtNode* n, float t = 0) {
    if (size_ < kInline)
      inline_[size_] = {n, t};
    else
      spill_.push_back({n, t});
    ++size_;
  }
  bool empty() const { return size_ == 0; }
  std::pair<const btDbvtNode*, float> pop() {
    --size_;
    if (size_ < kInline) return inline_[size_];
    auto e = spill_.back();
    spill_.pop_back();
    return e;
  }

 private:
  static constexpr std::size_t kInline = 64;
  std::pair<const btDbvtNode*, float> inline_[kInline];
  std::vector<std::pair<const btDbvtNode*, float>> spill_;
  std::size_t size_ = 0;
};

inline Vec3 nodeMin(const btDbvtNode* n) { return fromBt(n->volume.Mins()); }
inline Vec3 nodeMax(const btDbvtNode* n) { return fromBt(n->volume.Maxs()); }

// Calls fn on every group whose leaf overlaps lo..hi.
template <class Fn>
void forGroupsInBox(const btDbvtNode* root, Vec3 lo, Vec3 hi, Fn&& fn) {
  if (!root) return;
  NodeStack stack;
  stack.push(root);
  while (!stack.empty()) {
    const btDbvtNode* n = stack.pop().first;
    if (!boundsOverlap(nodeMin(n), nodeMax(n), lo, hi)) continue;
    if (n->isleaf()) {
      fn(*static_cast<GroupProxy*>(n->data));
    } else {
      stack.push(n->childs[1]);
      stack.push(n->childs[0]);
    }
  }
}

// A ray o + t d with what the box tests need precomputed.
struct RaySlabs {
  RaySlabs(Vec3 origin, Vec3 d) : o(origin) {
    for (int i = 0; i < 3; ++i) {
      float di = component(d, i);
      parallel[i] = di == 0;
      inv[i] = parallel[i] ? 0 : 1 / di;
    }
  }
  // Where the ray (t in 0..maxT) enters lo..hi; false when it misses.
  bool enters(Vec3 lo, Vec3 hi, float maxT, float& enter) const {
    float t0 = 0, t1 = maxT;
    auto slab = [&](float oi, float invI, bool parallelI, float l, float h) {
      if (parallelI) return !(oi < l || oi > h);
      float a = (l - oi) * invI, b = (h - oi) * invI;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      return !(t0 > t1);
    };
    if (!slab(o.x, inv[0], parallel[0], lo.x, hi.x) || !slab(o.y, inv[1], parallel[1], lo.y, hi.y) ||
        !slab(o.z, inv[2], parallel[2], lo.z, hi.z))
      return false;
    enter = t0;
    return true;
  }
  Vec3 o;
  float inv[3];
  bool parallel[3];
};

// Calls fn(group) on the groups whose leaves the ray meets, nearer subtrees first; fn may
// lower `reach` (the closest hit so far) to skip what lies beyond.
template <class Fn>
void forGroupsOnRay(const btDbvtNode* root, const RaySlabs& ray, float& reach, Fn&& fn) {
  float enter = 0;
  if (!root || !ray.enters(nodeMin(root), nodeMax(root), reach, enter)) return;
  NodeStack stack;
  stack.push(root, enter);
  while (!stack.empty()) {
    auto [n, t] = stack.pop();
    if (t > reach) continue;
    if (n->isleaf()) {
      fn(*static_cast<GroupProxy*>(n->data));
      continue;
    }
    float ta = 0, tb = 0;
    bool a = ray.enters(nodeMin(n->childs[0]), nodeMax(n->childs[0]), reach, ta);
    bool b = ray.enters(nodeMin(n->childs[1]), nodeMax(n->childs[1]), reach, tb);
    if (a && b && ta <= tb) {
      stack.push(n->childs[1], tb);
      stack.push(n->childs[0], ta);
    } else if (a && b) {
      stack.push(n->childs[0], ta);
      stack.push(n->childs[1], tb);
    } else if (a) {
      stack.push(n->childs[0], ta);
    } else if (b) {
      stack.push(n->childs[1], tb);
    }
  }
}

}  // namespace plat::physics_detail
