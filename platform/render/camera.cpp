/*
 * Finds the main camera and converts points between world, viewport and screen. The world
 * conversions go through camera space, scaling x and y by depth, the tangent of half the vertical
 * angle and, for x, the aspect ratio. Screen variants only rescale by the pixel size and hand over
 * to the viewport ones.
 */
#include "platform/render/camera.h"

#include "platform/render/screen.h"
#include "platform/scene/world.h"

namespace plat {

Camera* Camera::main() {
  // Game code asks every frame; the search runs again only after something it depends on changed.
  struct Found {
    World* world = nullptr;
    std::uint64_t activity = ~std::uint64_t(0), structure = 0;
    Ref<Camera> camera;
  };
  static Found found;
  World& world = World::current();
  // The world's address is part of the key, and its null start value makes the first call search.
  if (found.world == &world && found.activity == Component::activityVersion() &&
      found.structure == GameObject::structureVersion())
    return found.camera.get();
  Camera* camera = nullptr;
  for (GameObject* o : world.findAllWithTag(kMainCameraTag)) {
    for (Camera* c : o->getComponents<Camera>())
      if (c->isActiveAndEnabled()) {
        camera = c;
        break;
      }
    // Without this second break a later tagged object would replace the camera already found.
    if (camera) break;
  }
  // A search that found nothing is stored too, so null is returned without searching again until a
  // version or the world changes.
  found = {&world, Component::activityVersion(), GameObject::structureVersion(), Ref<Camera>(camera)};
  return camera;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : World::current().findObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  return out;
}

// Above 0 keeps the tangent used as a divisor from being zero; below 180 keeps it finite and
// positive.
void Camera::setFieldOfView(float deg) { fieldOfView_ = mathf::clamp(deg, 0.00001f, 179.f); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
float Camera::tanHalfFov() const { return std::tan(fieldOfView_ * 0.5f * mathf::kDeg2Rad); }

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  Vec3 c = t.rotation().inverse() * (world - t.position());
  // At 60 degrees h is about 0.577: a point 10 ahead and 5.77 up gets y = 0.5 + 5.77 / 11.54 = 1,
  // the top edge.
  float h = tanHalfFov();
  // Plain division by the depth; a point behind the camera comes out mirrored.
  return {0.5f + c.x / (2 * c.z * h * aspect()), 0.5f + c.y / (2 * c.z * h), c.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  float h = tanHalfFov();
  Vec3 c{(v.x - 0.5f) * 2 * h * aspect() * v.z, (v.y - 0.5f) * 2 * h * v.z, v.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * c;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  return viewportToWorldPoint(screenToViewportPoint(screen));
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
  return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Ray Camera::viewportPointToRay(Vec2 v) const {
  float h = tanHalfFov();
  // Depth 1 is enough, as only the direction matters and it is normalized below.
  Vec3 c{(v.x - 0.5f) * 2 * h * aspect(), (v.y - 0.5f) * 2 * h, 1};
  const Transform& t = transform();
  return {t.position(), (t.rotation() * c).normalized()};
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  Vec3 v = screenToViewportPoint({pixel.x, pixel.y, 0});
  return viewportPointToRay({v.x, v.y});
}

}  // namespace plat
