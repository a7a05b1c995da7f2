#pragma once
// Navigation meshes: baked with Recast from walkable geometry (boxes and triangle meshes in world
// space), kept as Detour data (which can be cached and loaded back) and queried with Detour.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace plat {

class CollisionMesh;

// World-space triangles to bake from. A triangle is walkable when its front face (normal
// cross(b - a, c - a)) looks up within the slope limit; the others still block.
class NavGeometry {
 public:
  void addTriangle(Vec3 a, Vec3 b, Vec3 c);
  // A solid box: its top is the walkable face.
  void addBox(Vec3 center, Vec3 size, Quat rotation = Quat::identity());
  void addMesh(const CollisionMesh& mesh, const Mat4& localToWorld);
  const std::vector<float>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  bool empty() const { return triangles_.empty(); }

 private:
  std::vector<float> vertices_;
  std::vector<int> triangles_;
};

struct NavBakeSettings {
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
  float agentHeight = 1.8f;
  float agentRadius = 0.3f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.f;  // degrees
  float regionMinSize = 8;
  float regionMergeSize = 20;
  float edgeMaxLength = 12;
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6;
  float detailSampleMaxError = 1;
};

class NavigationMesh {
 public:
  struct Point {
    Vec3 position;
    std::uint64_t polygon = 0;
  };

  ~NavigationMesh();
  NavigationMesh(const NavigationMesh&) = delete;
  NavigationMesh& operator=(const NavigationMesh&) = delete;

  // nullptr when the geometry gives no walkable surface.
  static std::shared_ptr<NavigationMesh> bake(const NavGeometry& geometry,
                                              const NavBakeSettings& settings = {});
  // Detour data from data() of an earlier bake; nullptr when it is not valid: its header, the
  // sizes it gives and every index Detour follows are checked first.
  static std::shared_ptr<NavigationMesh> fromData(std::vector<unsigned char> data);
  const std::vector<unsigned char>& data() const { return data_; }
  // The cache file's content: data() behind a tag, its length and a checksum; fromCacheFile reads
  // it back, nullptr for anything else (a file cut short, changed or of an older layout).
  std::string cacheFile() const;
  static std::shared_ptr<NavigationMesh> fromCacheFile(std::string_view file);

  // The nearest point on the mesh within the box of half extents around `p`. A point over a
  // polygon keeps its x and z.
  std::optional<Point> nearest(Vec3 p, Vec3 halfExtents) const;
  // Corners of the straight path from `from` to `to` (both on the mesh), the last one being `to`
  // itself, or the closest reachable point when `to` cannot be reached. Empty on failure.
  std::vector<Vec3> straightPath(const Point& from, const Point& to) const;
  int polygonCount() const;

 private:
  NavigationMesh();
  bool init(std::vector<unsigned char> data);

  std::vector<unsigned char> data_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace plat
