/*
 * Checks a triangle mesh on construction and turns it into a Bullet shape when first asked. Bullet
 * is given pointers into vertices_ and indices_, not copies, so both must stay unchanged and alive
 * as long as the shape.
 */
#include "platform/physics/collision_mesh.h"

#include <btBulletCollisionCommon.h>

#include <stdexcept>

namespace plat {

CollisionMesh::CollisionMesh(std::string name, std::vector<Vec3> vertices, std::vector<int> indices)
    : Asset(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // Seven indices, for example, would be two triangles and one left over.
  if (indices_.size() % 3 != 0)
    throw std::invalid_argument("mesh \"" + this->name() + "\": index count not a multiple of 3");
  for (int i : indices_)
    if (i < 0 || std::size_t(i) >= vertices_.size())
      throw std::invalid_argument("mesh \"" + this->name() + "\": index out of range");
}

CollisionMesh::~CollisionMesh() = default;

// Builds the shape once and then returns the same one; a mesh without indices gives nullptr.
btBvhTriangleMeshShape* CollisionMesh::bulletShape() const {
  if (shape_ || indices_.empty()) return shape_.get();
  static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are passed to Bullet as packed floats");
  btIndexedMesh part;
  part.m_numTriangles = triangleCount();
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
  part.m_triangleIndexStride = 3 * int(sizeof(int));
  part.m_numVertices = int(vertices_.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
  part.m_vertexStride = int(sizeof(Vec3));
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  // Kept as a member because the shape goes on using it.
  arrays_ = std::make_unique<btTriangleIndexVertexArray>();
  arrays_->addIndexedMesh(part, PHY_INTEGER);
  shape_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
  return shape_.get();
}

}  // namespace plat
