// ControlCamera: the screen-edge markers, the alarm arrows towards alarmed bodyguards and the
// named target's marker, placed on the scope's rim when their person is out of view.

#include <algorithm>
#include <cmath>

#include "game/mission/control_camera.h"
#include "game/targets/target2.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

using plat::Vec3;

// Grows or shrinks the arrows to exactly count, taking a negative count as 0. Without the
// targetStatusArrow prefab it can only shrink them.
void ControlCamera::setArrowsOnScrean(int count) {
  count = std::max(count, 0);
  plat::Transform* parent = fireButtons ? &fireButtons->transform() : nullptr;
  while (int(arrowsOnScrean.size()) < count && targetStatusArrow) {
    plat::GameObject& a = plat::instantiate(*targetStatusArrow, parent);
    // A new arrow stays hidden until updateArrows has a guard to place it for.
    a.setActive(false);
    arrowsOnScrean.emplace_back(a);
  }
  while (int(arrowsOnScrean.size()) > count) {
    if (arrowsOnScrean.back()) plat::destroy(*arrowsOnScrean.back());
    arrowsOnScrean.pop_back();
  }
}

void ControlCamera::ShowMainTargetIconeOnScope() {
  // Repeated calls are harmless to the count: while a marker exists, no second one is made.
  if (mainTargetMarker || !mainTagetOnScopeIcone) return;
  mainTargetMarker =
      plat::instantiate(*mainTagetOnScopeIcone, fireButtons ? &fireButtons->transform() : nullptr);
  mainTargetMarker->setActive(false);
}

// Arrow i belongs to guard i of targetsOnMapToShowAlertArrow, so both lists must keep the same
// order. An arrow without a guard is hidden.
void ControlCamera::updateArrows(Vec3 aimed) {
  for (std::size_t i = 0; i < arrowsOnScrean.size(); ++i) {
    if (!arrowsOnScrean[i]) continue;
    Target2* guard =
        i < targetsOnMapToShowAlertArrow.size() ? targetsOnMapToShowAlertArrow[i].get() : nullptr;
    if (guard)
      placeEdgeMarker(*arrowsOnScrean[i], guard->transform().position(), aimed);
    else
      arrowsOnScrean[i]->setActive(false);
  }
  if (mainTargetMarker) {
    if (MainGameTarget && !MainGameTarget->isDead)
      placeEdgeMarker(*mainTargetMarker, MainGameTarget->transform().position(), aimed);
    else
      mainTargetMarker->setActive(false);
  }
}

void ControlCamera::placeEdgeMarker(plat::GameObject& marker, Vec3 world, Vec3 aimed) {
  plat::Camera* cam = aimCamera();
  if (!cam) return;
  Vec3 vp = cam->worldToViewportPoint(world);
  // The viewport runs from 0 to 1, and a person within the thin border strip already counts as out
  // of view.
  bool outside = vp.x <= 0.06f || vp.x >= 0.96f || vp.y <= 0.06f || vp.y >= 0.96f;
  marker.setActive(outside);
  if (!outside) return;
  Vec3 d = (cam->transform().position() - aimed).normalized();
  // Slides the aimed point along the aim line to about the person's depth, so that the direction
  // is mostly x and y. With the camera at the origin, aimed (0, 0, 50) and world (3, 4, 60), d is
  // (0, 0, -1), the moved point is (0, 0, 60) and v is (0.6, 0.8, 0), about 53 degrees.
  Vec3 v = (world - (aimed - d * (world.z - aimed.z))).normalized();
  float a = std::atan2(v.y, v.x) * plat::mathf::kRad2Deg;
  // atan2 gives -180 to 180; -90 becomes 270.
  if (a < 0) a += 360;
  float rad = a * plat::mathf::kDeg2Rad;
  marker.transform().setLocalEulerAngles({0, 0, a});
  marker.transform().setLocalPosition({scopeRadious * std::cos(rad), scopeRadious * std::sin(rad), 0});
}
