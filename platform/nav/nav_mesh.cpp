#include "platform/nav/nav_mesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstring>

#include "platform/physics/collision_mesh.h"

namespace plat {
namespace {
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;

template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  Owned(T* x) : p(x) {}
  ~Owned() { Free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
};
}  // namespace

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  int base = int(vertices_.size() / 3);
  for (Vec3 v : {a, b, c}) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(Vec3 center, Vec3 size, Quat rotation) {
  Vec3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) {
    return center + rotation * Vec3{sx * h.x, sy * h.y, sz * h.z};
  };
  // Each face as two triangles whose normals point out of the box.
  struct Face {
    Vec3 a, b, c, d;
  };
  Face faces[] = {
      {corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1)},      // top
      {corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)},  // bottom
      {corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1)},  // -z
      {corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1)},      // +z
      {corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1)},  // -x
      {corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)},      // +x
  };
  for (auto& f : faces) {
    addTriangle(f.a, f.b, f.c);
    addTriangle(f.a, f.c, f.d);
  }
}

void NavGeometry::addMesh(const CollisionMesh& mesh, const Mat4& localToWorld) {
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
    addTriangle(localToWorld.multiplyPoint(v[std::size_t(idx[i])]),
                localToWorld.multiplyPoint(v[std::size_t(idx[i + 1])]),
                localToWorld.multiplyPoint(v[std::size_t(idx[i + 2])]));
}

NavigationMesh::NavigationMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

NavigationMesh::~NavigationMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

namespace {
// Detour trusts the counts in a tile's header; cached data is checked against them first.
bool tileLayoutFits(const std::vector<unsigned char>& data) {
  if (data.size() < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, data.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return false;
  auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
  std::size_t need =
      align(sizeof(dtMeshHeader)) + align(sizeof(float) * 3 * std::size_t(h.vertCount)) +
      align(sizeof(dtPoly) * std::size_t(h.polyCount)) + align(sizeof(dtLink) * std::size_t(h.maxLinkCount)) +
      align(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount)) +
      align(sizeof(float) * 3 * std::size_t(h.detailVertCount)) + align(4 * std::size_t(h.detailTriCount)) +
      align(sizeof(dtBVNode) * std::size_t(h.bvNodeCount)) +
      align(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
  return need <= data.size();
}
}  // namespace

bool NavigationMesh::init(std::vector<unsigned char> data) {
  if (!tileLayoutFits(data)) return false;
  // Detour keeps and frees its own copy of the tile data.
  auto* tile = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
  if (!tile) return false;
  std::memcpy(tile, data.data(), data.size());
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(tile, int(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(tile);  // Detour owns the data only once the tile is added, which failed
    return false;
  }
  query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) return false;
  data_ = std::move(data);
  return true;
}

std::shared_ptr<NavigationMesh> NavigationMesh::fromData(std::vector<unsigned char> data) {
  std::shared_ptr<NavigationMesh> m(new NavigationMesh());
  if (!m->init(std::move(data))) return nullptr;
  return m;
}

std::shared_ptr<NavigationMesh> NavigationMesh::bake(const NavGeometry& g, const NavBakeSettings& s) {
  if (g.empty()) return nullptr;
  rcContext ctx(false);
  const float* verts = g.vertices().data();
  int nv = int(g.vertices().size() / 3);
  const int* tris = g.triangles().data();
  int nt = int(g.triangles().size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return nullptr;
  std::vector<unsigned char> areas(std::size_t(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, cfg.walkableClimb))
    return nullptr;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
  if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return nullptr;
  if (pmesh->npolys == 0) return nullptr;
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navSize)) return nullptr;
  std::vector<unsigned char> bytes(navData, navData + navSize);
  dtFree(navData);
  return fromData(std::move(bytes));
}

std::optional<NavigationMesh::Point> NavigationMesh::nearest(Vec3 p, Vec3 halfExtents) const {
  const float center[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float pt[3];
  if (dtStatusFailed(query_->findNearestPoly(center, ext, filter_.get(), &ref, pt)) || ref == 0)
    return std::nullopt;
  return Point{{pt[0], pt[1], pt[2]}, ref};
}

std::vector<Vec3> NavigationMesh::straightPath(const Point& from, const Point& to) const {
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  float end[3] = {to.position.x, to.position.y, to.position.z};
  dtPolyRef polys[kMaxPathPolygons];
  int count = 0;
  if (dtStatusFailed(query_->findPath(dtPolyRef(from.polygon), dtPolyRef(to.polygon), start, end,
                                      filter_.get(), polys, &count, kMaxPathPolygons)) ||
      count == 0)
    return {};
  if (polys[count - 1] != dtPolyRef(to.polygon)) {
    // Unreachable: walk to the closest point of the last polygon reached.
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys[count - 1], end, closest, nullptr))) return {};
    dtVcopy(end, closest);
  }
  float corners[kMaxPathPolygons * 3];
  int ncorners = 0;
  if (dtStatusFailed(query_->findStraightPath(start, end, polys, count, corners, nullptr, nullptr, &ncorners,
                                              kMaxPathPolygons)) ||
      ncorners == 0)
    return {};
  std::vector<Vec3> out;
  out.reserve(std::size_t(ncorners));
  for (int i = 0; i < ncorners; ++i) out.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  // The end corner is the target itself, bit for bit.
  out.back() = {end[0], end[1], end[2]};
  return out;
}

int NavigationMesh::polygonCount() const {
  int n = 0;
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

}  // namespace plat
