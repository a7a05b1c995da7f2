#include "platform/nav/nav_mesh_surface.h"

#include <fmt/format.h>

#include <cstring>
#include <map>
#include <memory>

#include "platform/core/application.h"
#include "platform/core/fnv_hash.h"
#include "platform/core/log.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/data_folder.h"

namespace plat {
namespace {

std::map<std::string, std::weak_ptr<NavigationMesh>>& memoryCache() {
  static std::map<std::string, std::weak_ptr<NavigationMesh>> cache;
  return cache;
}

// Colliders that are switched on, whether or not the world has enabled them yet: a map's surface
// bakes while its scene activates, before the objects below it are enabled.
bool isWalkableGeometry(const Collider& c) {
  if (!c.alive() || !c.enabled() || !c.object().activeInHierarchy() || c.isTrigger()) return false;
  const Rigidbody* body = c.attachedRigidbody();
  return !body;  // bodies move: people, falling objects, machinery
}

}  // namespace

NavGeometry NavMeshSurface::collectGeometry() const {
  NavGeometry g;
  for (auto* box : object().getComponentsInChildren<BoxCollider>()) {
    if (!isWalkableGeometry(*box)) continue;
    const Transform& t = box->transform();
    g.addBox(t.transformPoint(box->center()), Vec3::scale(box->size(), t.lossyScale()), t.rotation());
  }
  for (auto* mesh : object().getComponentsInChildren<MeshCollider>())
    if (isWalkableGeometry(*mesh) && mesh->mesh()) g.addMesh(*mesh->mesh(), mesh->transform().localToWorld());
  return g;
}

std::string NavMeshSurface::cacheKey(const NavGeometry& geometry, const NavBakeSettings& s) {
  FnvHash h;  // over the bytes of the geometry and the settings
  h.bytes(geometry.vertices().data(), geometry.vertices().size() * sizeof(float));
  h.bytes(geometry.triangles().data(), geometry.triangles().size() * sizeof(int));
  h.bytes(&s, sizeof s);
  return fmt::format("{:016x}", h.value);
}

bool NavMeshSurface::build() {
  fromCache_ = false;
  NavGeometry geometry = collectGeometry();
  if (geometry.empty()) {
    Log::error("\"" + object().name() + "\": no walkable geometry to bake a navigation mesh from");
    return false;
  }
  std::string key = cacheKey(geometry, settings);
  std::string file = "navmesh-" + key + ".bin";
  DataFolder folder(Application::dataPath());
  // A run without a data folder keeps its meshes in memory: nothing is written elsewhere.
  bool onDisk = cacheOnDisk && !folder.path().empty();

  std::shared_ptr<NavigationMesh> mesh = memoryCache()[key].lock();
  if (!mesh && onDisk)
    if (auto bytes = folder.readText(file)) mesh = NavigationMesh::fromCacheFile(*bytes);
  fromCache_ = mesh != nullptr;
  if (!mesh) {
    mesh = NavigationMesh::bake(geometry, settings);
    if (!mesh) {
      Log::error("\"" + object().name() + "\": the geometry has no walkable surface");
      return false;
    }
    // A cache that did not read back (missing, cut short, changed) is replaced by the new bake.
    if (onDisk) folder.writeText(file, mesh->cacheFile());
  }
  memoryCache()[key] = mesh;
  NavSystem::of(*object().world()).setMesh(mesh);
  return true;
}

}  // namespace plat
