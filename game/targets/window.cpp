/*
 * Counts the shots on a window and, past the marking hits, swaps it for a broken copy that is
 * removed after a delay.
 */
#include "game/targets/window.h"

#include "platform/scene/world.h"

void window::setWindowDastroyed(plat::GameObject& hitObject, const plat::GameObject* imageOfHitGlass,
                                const plat::RaycastHit& hit) {
  if (!canDestroy) return;
  plat::World& world = *object().world();
  if (imageOfHitGlass)
    world.instantiate(*imageOfHitGlass, hit.point + plat::Vec3{0, -0.01f, -0.01f},
                      plat::Quat::fromToRotation(plat::Vec3::forward(), hit.normal), &transform());
  ++windowHitCount;
  // Hits 1 to 3 stop here; hit 4 goes on.
  if (windowHitCount <= kMarkingHits) return;

  object().setActive(false);
  if (brokenWindow) {
    // Placed under the window's parent, since a child of the object just deactivated would be
    // hidden too.
    plat::GameObject& broken = world.instantiate(*brokenWindow, transform().position(),
                                                 transform().rotation(), transform().parent());
    const plat::Vec3 pane = hitObject.transform().localScale();
    broken.transform().setLocalScale({pane.x / 3, pane.y / 3, 1});
    world.destroy(broken, kPaneSeconds);
  }
  world.destroy(hitObject, kPaneSeconds);
  world.destroy(object(), kWindowSeconds);
  canDestroy = false;
}
