// The built-in meshes: sizes, outward normals and winding.

#include <gtest/gtest.h>

#include "frontend/mesh.h"

using namespace plat;
using frontend::MeshData;
using frontend::PrimitiveMesh;

namespace {
struct Case {
  PrimitiveMesh kind;
  const char* name;
  // Opposite corners of the box the vertices must fill exactly, not merely stay inside.
  Vec3 min, max;
};
const Case kCases[] = {
    {PrimitiveMesh::Cube, "Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveMesh::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}},
    {PrimitiveMesh::Quad, "Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
};

// The point on the shape's core a normal points away from: the centre, or the nearest point of
// the capsule's inner segment.
Vec3 core(PrimitiveMesh kind, Vec3 p) {
  // The segment runs from y -0.5 to 0.5 and the radius is 0.5, which puts the tips at -1 and 1. A
  // point at y 0.9 is measured from (0, 0.5, 0), one at y 0.2 from (0, 0.2, 0).
  if (kind == PrimitiveMesh::Capsule) return {0, mathf::clamp(p.y, -0.5f, 0.5f), 0};
  // A point on the side is measured from the axis at its own height, so its direction is level.
  // Points on the caps, at y -1 or 1, fall through to the centre; 0.999 leaves room for rounding.
  if (kind == PrimitiveMesh::Cylinder && std::fabs(p.y) < 0.999f) return {0, p.y, 0};
  return {};
}
}  // namespace

TEST(Meshes, NamesAreTheBuiltInOnes) {
  for (const Case& c : kCases) EXPECT_EQ(frontend::primitiveByName(c.name), c.kind) << c.name;
  // Names match by exact case, and an unknown one gives no value instead of some default shape.
  EXPECT_EQ(frontend::primitiveByName("cube"), std::nullopt);
  EXPECT_EQ(frontend::primitiveByName("Rifle"), std::nullopt);
}

TEST(Meshes, FillTheirBoundsWithUnitOutwardNormalsAndClockwiseFaces) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MeshData m = frontend::makeMesh(c.kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // An inside-out box: any vertex is below lo and above hi, so the first one replaces both.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
    for (const auto& v : m.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
      EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4f);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR((&lo.x)[a], (&c.min.x)[a], 1e-4f);
      EXPECT_NEAR((&hi.x)[a], (&c.max.x)[a], 1e-4f);
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& d = m.vertices[m.indices[i + 2]];
      Vec3 centre = (a.position + b.position + d.position) / 3;
      // On round shapes the three corner normals differ; their normalised sum stands for the whole
      // face.
      Vec3 normal = (a.normal + b.normal + d.normal).normalized();
      // The plane and the quad contain their own centre, so the offset from the core lies in the
      // surface and its dot product with the normal is 0. The test below for more than 0 cannot
      // judge them, and their exact direction is compared instead.
      if (c.kind == PrimitiveMesh::Plane) {
        EXPECT_EQ(normal, Vec3::up());
      } else if (c.kind == PrimitiveMesh::Quad) {
        EXPECT_EQ(normal, Vec3::back());
      } else {
        // On the cube's face at x 0.5, for example, the offset has x 0.5 and the normal is (1, 0,
        // 0), giving 0.5.
        EXPECT_GT(Vec3::dot(normal, centre - core(c.kind, centre)), 0) << "triangle " << i / 3;
      }
      // Clockwise seen from outside, in the left-handed world.
      EXPECT_LT(Vec3::dot(Vec3::cross(b.position - a.position, d.position - a.position), normal), 0)
          << "triangle " << i / 3;
    }
  }
}

TEST(Meshes, RoundShapesSitOnTheirRadius) {
  MeshData sphere = frontend::makeMesh(PrimitiveMesh::Sphere);
  // The sphere is centred on the origin, so a vertex's length is its distance from the centre.
  for (const auto& v : sphere.vertices) EXPECT_NEAR(v.position.magnitude(), 0.5f, 1e-4f);
  MeshData capsule = frontend::makeMesh(PrimitiveMesh::Capsule);
  // Vertices on the straight side are measured from the axis at their own height, those on the
  // round ends from the nearer end of the segment.
  for (const auto& v : capsule.vertices)
    EXPECT_NEAR(Vec3::distance(v.position, core(PrimitiveMesh::Capsule, v.position)), 0.5f, 1e-4f);
}

TEST(Meshes, PicturesLieUprightOnFlatFacesAndWrapRoundShapes) {
  // Flat faces: u runs to the right and v up as seen from outside (sides upright, the top seen
  // with +z up, the bottom with -z up).
  auto expectFlat = [](PrimitiveMesh kind, float size) {
    MeshData m = frontend::makeMesh(kind);
    for (const auto& v : m.vertices) {
      // Dividing by the size brings every shape to -0.5..0.5, and the 0.5 added below moves that
      // to 0..1: on the plane x 5 becomes 0.5 and then u 1.
      Vec3 n = v.normal, p = v.position / size;
      // A normal along y is parallel to the up vector and their cross product would be zero, so
      // top and bottom faces take fixed axes.
      Vec3 right = std::fabs(n.y) > 0.5f ? Vec3::right() : Vec3::cross(n, Vec3::up());
      Vec3 up = std::fabs(n.y) > 0.5f ? Vec3::forward() * n.y : Vec3::up();
      if (kind == PrimitiveMesh::Quad) right = Vec3::right(), up = Vec3::up();
      EXPECT_NEAR(v.uv.x, Vec3::dot(p, right) + 0.5f, 1e-5f) << v.position.x << "," << v.position.y;
      EXPECT_NEAR(v.uv.y, Vec3::dot(p, up) + 0.5f, 1e-5f) << v.position.x << "," << v.position.y;
    }
  };
  expectFlat(PrimitiveMesh::Cube, 1);
  expectFlat(PrimitiveMesh::Plane, 10);
  expectFlat(PrimitiveMesh::Quad, 1);
  // Seen from the front (-z), the cube's face has u growing with x.
  EXPECT_EQ(Vec3::cross(Vec3::back(), Vec3::up()), Vec3::right());

  for (auto [kind, halfHeight] : {std::pair{PrimitiveMesh::Sphere, 0.5f}, {PrimitiveMesh::Capsule, 1.f}}) {
    MeshData m = frontend::makeMesh(kind);
    for (const auto& v : m.vertices) {
      // v grows evenly with height, not with distance along the surface: on the capsule y 0.5
      // gives 1.5 / 2 = 0.75.
      EXPECT_NEAR(v.uv.y, (v.position.y + halfHeight) / (2 * halfHeight), 1e-5f);
      // u is held only to its range, which leaves open where around the shape the picture starts.
      EXPECT_GE(v.uv.x, 0);
      EXPECT_LE(v.uv.x, 1);
    }
  }
}
