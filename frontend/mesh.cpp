#include "frontend/mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace frontend {

using plat::Vec3;

namespace {

constexpr int kSegments = 24;  // around the axis of round shapes
constexpr int kRings = 12;     // from pole to pole of a sphere

// Puts a triangle in, wound clockwise as seen from the side its vertex normals face. Triangles
// without area (at the poles) are left out.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  Vec3 n = Vec3::cross(pb - pa, pc - pa);
  if (n.sqrMagnitude() < 1e-12f) return;
  Vec3 facing = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  if (Vec3::dot(n, facing) > 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
}

// A flat rectangle: centre, two half edges and its normal.
void addFace(MeshData& m, Vec3 centre, Vec3 halfU, Vec3 halfV, Vec3 normal) {
  auto base = std::uint32_t(m.vertices.size());
  for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
    m.vertices.push_back({centre + halfU * su + halfV * sv, normal, {(su + 1) / 2, (sv + 1) / 2}});
  addQuad(m, base, base + 1, base + 2, base + 3);
}

struct ProfilePoint {
  float radius, y;  // distance from the y axis and height
  float normalRadial, normalY;
};

// Turns a profile about the y axis: one ring of vertices per point, joined ring to ring.
void addLathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
  auto base = std::uint32_t(m.vertices.size());
  float bottom = profile.front().y, top = profile.front().y;
  for (const ProfilePoint& p : profile) bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= kSegments; ++s) {
      float a = 2 * plat::mathf::kPi * float(s) / kSegments;
      float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                            Vec3{p.normalRadial * c, p.normalY, p.normalRadial * sn}.normalized(),
                            {float(s) / kSegments, top > bottom ? (p.y - bottom) / (top - bottom) : 0}});
    }
  const std::uint32_t ring = kSegments + 1;
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      std::uint32_t a = base + r * ring + s;
      addQuad(m, a, a + 1, a + ring + 1, a + ring);
    }
}

// A flat disc facing up (+1) or down (-1) at height y.
void addDisc(MeshData& m, float radius, float y, float facing) {
  auto centre = std::uint32_t(m.vertices.size());
  Vec3 normal{0, facing, 0};
  m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
  for (int s = 0; s <= kSegments; ++s) {
    float a = 2 * plat::mathf::kPi * float(s) / kSegments;
    float c = std::cos(a), sn = std::sin(a);
    m.vertices.push_back({{radius * c, y, radius * sn}, normal, {0.5f + c / 2, 0.5f + sn / 2}});
  }
  for (std::uint32_t s = 0; s < kSegments; ++s) addTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

// Half a sphere's profile, from the pole (top: +1, bottom: -1) to the equator, raised by `offset`.
void appendHemisphere(std::vector<ProfilePoint>& out, float radius, float offset, float pole,
                      bool poleFirst) {
  std::vector<ProfilePoint> half;
  for (int i = 0; i <= kRings / 2; ++i) {
    float phi = plat::mathf::kPi / 2 * float(i) / float(kRings / 2);  // 0 at the pole
    float r = std::sin(phi), y = std::cos(phi) * pole;
    half.push_back({radius * r, offset + radius * y, r, y});
  }
  if (!poleFirst)
    for (auto it = half.rbegin(); it != half.rend(); ++it) out.push_back(*it);
  else
    out.insert(out.end(), half.begin(), half.end());
}

}  // namespace

std::optional<PrimitiveMesh> primitiveByName(std::string_view name) {
  static constexpr std::pair<std::string_view, PrimitiveMesh> kNames[] = {
      {"Cube", PrimitiveMesh::Cube},       {"Sphere", PrimitiveMesh::Sphere},
      {"Capsule", PrimitiveMesh::Capsule}, {"Cylinder", PrimitiveMesh::Cylinder},
      {"Plane", PrimitiveMesh::Plane},     {"Quad", PrimitiveMesh::Quad}};
  for (auto& [n, kind] : kNames)
    if (n == name) return kind;
  return std::nullopt;
}

MeshData makeMesh(PrimitiveMesh kind) {
  MeshData m;
  switch (kind) {
    case PrimitiveMesh::Cube:
      // Upright as seen from outside: the sides' v is up and their u is right (up x normal in
      // the left-handed world); the top is seen with +z up, the bottom with -z up.
      for (Vec3 n : {Vec3::right(), Vec3::left(), Vec3::up(), Vec3::down(), Vec3::forward(), Vec3::back()}) {
        bool flat = std::fabs(n.y) > 0.5f;
        Vec3 u = flat ? Vec3::right() : Vec3::cross(n, Vec3::up());
        Vec3 v = flat ? Vec3::forward() * n.y : Vec3::up();
        addFace(m, n * 0.5f, u * 0.5f, v * 0.5f, n);
      }
      break;
    case PrimitiveMesh::Sphere: {
      std::vector<ProfilePoint> profile;
      appendHemisphere(profile, 0.5f, 0, 1, true);
      profile.pop_back();  // the equator comes again with the lower half
      appendHemisphere(profile, 0.5f, 0, -1, false);
      addLathe(m, profile);
      break;
    }
    case PrimitiveMesh::Capsule: {
      std::vector<ProfilePoint> profile;
      appendHemisphere(profile, 0.5f, 0.5f, 1, true);
      appendHemisphere(profile, 0.5f, -0.5f, -1, false);
      addLathe(m, profile);
      break;
    }
    case PrimitiveMesh::Cylinder:
      addLathe(m, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}});
      addDisc(m, 0.5f, 1, 1);
      addDisc(m, 0.5f, -1, -1);
      break;
    case PrimitiveMesh::Plane:
      addFace(m, Vec3::zero(), Vec3::right() * 5, Vec3::forward() * 5, Vec3::up());
      break;
    case PrimitiveMesh::Quad:
      addFace(m, Vec3::zero(), Vec3::right() * 0.5f, Vec3::up() * 0.5f, Vec3::back());
      break;
  }
  return m;
}

}  // namespace frontend
