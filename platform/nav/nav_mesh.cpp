/*
 * Turns triangles into a single-tile Detour navigation mesh, stores it as bytes and answers
 * nearest-point and path queries on it. bake runs the Recast steps from height grid to polygons
 * and has Detour pack them into tile data. That data and the body of a cache file both go through
 * fromData, so init checks the layout and the indices before Detour reads them. init then builds
 * the mesh and its query object, which nearest and straightPath use; a mesh that fails on the way
 * is dropped and the caller gets nullptr.
 */
#include "platform/nav/nav_mesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/core/fnv_hash.h"
#include "platform/physics/collision_mesh.h"

namespace plat {
namespace {
// Bounds the stack arrays in straightPath; Detour cuts a longer polygon path short and still
// reports success.
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxQueryNodes = 4096;
// Equal to Detour's DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses a larger value.
constexpr int kVertsPerPoly = 6;
// Detour's default filter passes a polygon only if it has at least one flag set, so walkable
// polygons need a nonzero one.
constexpr unsigned short kWalkFlag = 1;

// Frees a Recast object when bake leaves by any of its returns. Copying is deleted because two
// owners would free the same object twice.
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
  // vertices_ holds three floats per vertex and triangles share none, so the third triangle finds
  // 18 floats, gets base 6 and uses indices 6, 7 and 8.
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
  // The corner order sets the normal. For the top, b - a points along +z and c - a along +x and
  // +z, so their cross product points along +y. Splitting a face into a, b, c and a, c, d keeps
  // that direction for both halves.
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
  // An incomplete triple at the end of the indices is ignored.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
    addTriangle(localToWorld.multiplyPoint(v[std::size_t(idx[i])]),
                localToWorld.multiplyPoint(v[std::size_t(idx[i + 1])]),
                localToWorld.multiplyPoint(v[std::size_t(idx[i + 2])]));
}

NavigationMesh::NavigationMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

NavigationMesh::~NavigationMesh() {
  // The query goes first because it points into the mesh. Both calls accept null, so a mesh whose
  // init stopped halfway is destroyed the same way.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

namespace {
// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// Where each array of a tile lies in its data, from the counts in its header.
struct TileLayout {
  dtMeshHeader header;
  std::size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};

// Detour trusts the counts in a tile's header; cached data is checked against them first.
std::optional<TileLayout> tileLayout(const std::vector<unsigned char>& data) {
  if (data.size() < sizeof(dtMeshHeader)) return std::nullopt;
  TileLayout l;
  dtMeshHeader& h = l.header;
  // Copied out because the byte buffer promises no alignment for the header type.
  std::memcpy(&h, data.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return std::nullopt;
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // Besides refusing negative counts, the cap keeps the byte sizes computed below from wrapping in
  // a 64-bit size_t.
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return std::nullopt;
  // The order of the take calls and the rounding to 4 bytes must match how Detour itself walks the
  // tile data; a changed order would make the later checks look at the wrong bytes.
  std::size_t at = align4(sizeof(dtMeshHeader));
  auto take = [&at](std::size_t bytes) {
    std::size_t start = at;
    at += align4(bytes);
    return start;
  };
  l.verts = take(sizeof(float) * 3 * std::size_t(h.vertCount));
  l.polys = take(sizeof(dtPoly) * std::size_t(h.polyCount));
  l.links = take(sizeof(dtLink) * std::size_t(h.maxLinkCount));
  l.detailMeshes = take(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
  l.detailVerts = take(sizeof(float) * 3 * std::size_t(h.detailVertCount));
  l.detailTris = take(4 * std::size_t(h.detailTriCount));
  l.bvTree = take(sizeof(dtBVNode) * std::size_t(h.bvNodeCount));
  l.offMeshCons = take(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
  l.end = at;
  // Bytes beyond the last array are allowed; too few are not.
  if (l.end > data.size()) return std::nullopt;
  return l;
}

// Reads one element by copy, since an offset into the bytes may not be aligned for T. It checks no
// bounds: the offset must come from an accepted TileLayout and the index must be below that
// array's count.
template <class T>
T readAt(const std::vector<unsigned char>& data, std::size_t offset, std::size_t index) {
  T value;
  std::memcpy(&value, data.data() + offset + index * sizeof(T), sizeof(T));
  return value;
}

// Every index Detour follows without a check stays inside its array: polygon corners, neighbours,
// detail meshes and their triangles, the bounding-volume tree's jumps, off-mesh connections.
bool tileIndicesFit(const std::vector<unsigned char>& data, const TileLayout& l) {
  const dtMeshHeader& h = l.header;
  // Off-mesh connections take the last polygons, one each: with 10 polygons and 2 connections,
  // offMeshBase must be 8.
  if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount)
    return false;
  for (int ip = 0; ip < h.polyCount; ++ip) {
    auto poly = readAt<dtPoly>(data, l.polys, std::size_t(ip));
    const bool offMesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (poly.getType() > DT_POLYTYPE_OFFMESH_CONNECTION || offMesh != (ip >= h.offMeshBase)) return false;
    if (poly.vertCount < (offMesh ? 2 : 3) || poly.vertCount > DT_VERTS_PER_POLYGON) return false;
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return false;
      // Neighbours are stored as index + 1, with 0 for none, so 3 means polygon 2. A value with
      // DT_EXT_LINK set describes a tile border rather than a polygon index and is left out of the
      // range check.
      unsigned short nei = poly.neis[j];
      if (!(nei & DT_EXT_LINK) && nei != 0 && nei - 1 >= h.polyCount) return false;
    }
    if (offMesh) continue;
    // Ground polygons each own the detail mesh of their index.
    if (ip >= h.detailMeshCount) return false;
    auto detail = readAt<dtPolyDetail>(data, l.detailMeshes, std::size_t(ip));
    // Detour's nearest-point search assumes at least one triangle per polygon.
    if (detail.triCount == 0) return false;
    // The bases are widened before the addition so that a huge base cannot wrap round to a small
    // sum.
    if (std::size_t(detail.vertBase) + detail.vertCount > std::size_t(h.detailVertCount) ||
        std::size_t(detail.triBase) + detail.triCount > std::size_t(h.detailTriCount))
      return false;
    for (int t = 0; t < detail.triCount; ++t)
      for (int k = 0; k < 3; ++k) {
        // A detail triangle takes 4 bytes, three corners and a flag byte, hence the stride of 4
        // and only three reads. Corners count the polygon's own vertices first and then its detail
        // vertices: with 4 and 2 of them, 0 to 5 are valid.
        unsigned char corner =
            data[l.detailTris + 4 * (std::size_t(detail.triBase) + std::size_t(t)) + std::size_t(k)];
        if (corner >= poly.vertCount + detail.vertCount) return false;
      }
  }
  for (int n = 0; n < h.bvNodeCount; ++n) {
    // A node with i >= 0 is a leaf naming a polygon; a negative i says how many nodes to jump
    // ahead when the box is missed. Node 3 with i = -4 jumps to 7, which may equal the node count,
    // as that ends the walk. The 64-bit sum keeps the lowest int from overflowing.
    int i = readAt<dtBVNode>(data, l.bvTree, std::size_t(n)).i;
    if (i >= 0 ? i >= h.polyCount : std::int64_t(n) - i > h.bvNodeCount) return false;
  }
  for (int c = 0; c < h.offMeshConCount; ++c) {
    auto con = readAt<dtOffMeshConnection>(data, l.offMeshCons, std::size_t(c));
    if (con.poly >= h.polyCount) return false;
  }
  return true;
}

// The cache file: a tag, the length and a checksum of the Detour data, then the data. A file cut
// short, changed on disk or written by another version reads as no cache.
constexpr char kCacheTag[8] = {'S', 'N', 'P', 'N', 'A', 'V', '0', '1'};
// 8 bytes of tag and two 8-byte numbers, so the Detour data starts at byte 24.
constexpr std::size_t kCacheHeader = sizeof kCacheTag + 2 * sizeof(std::uint64_t);

std::uint64_t checksum(const unsigned char* p, std::size_t n) {
  FnvHash h;
  h.bytes(p, n);
  return h.value;
}
}  // namespace

std::string NavigationMesh::cacheFile() const {
  std::string file(kCacheTag, sizeof kCacheTag);
  // Both numbers are written in the machine's own byte order, and fromCacheFile reads them the
  // same way.
  std::uint64_t size = data_.size(), sum = checksum(data_.data(), data_.size());
  file.append(reinterpret_cast<const char*>(&size), sizeof size);
  file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  file.append(reinterpret_cast<const char*>(data_.data()), data_.size());
  return file;
}

std::shared_ptr<NavigationMesh> NavigationMesh::fromCacheFile(std::string_view file) {
  if (file.size() < kCacheHeader || std::memcmp(file.data(), kCacheTag, sizeof kCacheTag) != 0)
    return nullptr;
  std::uint64_t size = 0, sum = 0;
  std::memcpy(&size, file.data() + sizeof kCacheTag, sizeof size);
  std::memcpy(&sum, file.data() + sizeof kCacheTag + sizeof size, sizeof sum);
  // The first check makes the file at least kCacheHeader long, so the subtraction cannot wrap. A
  // file of 124 bytes must state 100 here. The length is compared before the checksum, which then
  // reads exactly the bytes that are there.
  if (size != file.size() - kCacheHeader) return nullptr;
  const auto* body = reinterpret_cast<const unsigned char*>(file.data() + kCacheHeader);
  if (checksum(body, std::size_t(size)) != sum) return nullptr;
  return fromData({body, body + size});
}

bool NavigationMesh::init(std::vector<unsigned char> data) {
  auto layout = tileLayout(data);
  if (!layout || !tileIndicesFit(data, *layout)) return false;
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
  // On failure here the mesh already owns the tile, so nothing is freed by hand; the destructor
  // releases it.
  if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) return false;
  data_ = std::move(data);
  return true;
}

std::shared_ptr<NavigationMesh> NavigationMesh::fromData(std::vector<unsigned char> data) {
  // The constructor is private, which std::make_shared could not call.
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
  // World lengths become whole cells, rounded toward the stricter side: height and radius up,
  // climb down. With a cell height of 0.5, a height of 1.75 becomes 4 cells and a climb of 0.75
  // becomes 1.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are given as the side of a square and used as its area in cells: the default 8
  // becomes 64 and 20 becomes 400.
  cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = kVertsPerPoly;
  // A sample distance below 0.9 cells turns off the extra height samples; otherwise it is scaled
  // from cells to world units.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return nullptr;
  // Every triangle starts as area 0, not walkable, and marking changes those within the slope
  // limit. The others are still rasterized with area 0, which is how they come to block.
  std::vector<unsigned char> areas(std::size_t(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, cfg.walkableClimb))
    return nullptr;
  // The order matters: this filter can make low obstacles walkable, while the next two only take
  // walkable spans away, at ledges and under low ceilings. Run later, it could undo their work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  // Shrinks the walkable area by the agent's radius, so that paths can treat the agent as a point
  // and still keep it clear of walls.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
  // rcBuildRegions grows its regions from this distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return nullptr;
  // Geometry with no walkable surface, or with none left after filtering and erosion, gets through
  // the steps above without an error and is turned away here.
  if (pmesh->npolys == 0) return nullptr;
  // Must come before the tile is created, because the flags are stored in it; a polygon left at 0
  // would be skipped by each query.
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
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  // The polygon vertices are stored in cells counted from the polygon mesh's own bmin, so the
  // bounds come from there.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navSize)) return nullptr;
  // Copied into a vector so that Detour's buffer can be freed at once; fromData then makes the
  // copy that the mesh keeps.
  std::vector<unsigned char> bytes(navData, navData + navSize);
  dtFree(navData);
  return fromData(std::move(bytes));
}

std::optional<NavigationMesh::Point> NavigationMesh::nearest(Vec3 p, Vec3 halfExtents) const {
  const float center[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float pt[3];
  // Detour reports success with a reference of 0 when no polygon lies within the box, so both
  // tests are needed; pt is used only after them.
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
  // A path cut off at kMaxPathPolygons also ends in another polygon and is handled the same way.
  // The end has to move onto the last polygon, since findStraightPath works only within the
  // polygons it is given.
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
  // The pointer to const picks the public getTile; the non-const overload is private in Detour.
  // Slots without a header hold no tile and are passed over.
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

}  // namespace plat
