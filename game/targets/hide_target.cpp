#include "game/targets/hide_target.h"

#include "game/targets/ports/map_runner.h"
#include "game/targets/target2.h"
#include "platform/scene/world.h"

void HideTarget::onTriggerExit(plat::Collider& other) {
  if (!other.object().compareTag("Head")) return;
  Target2* person = other.object().getComponentInParent<Target2>();
  // Only a body pays, and only once: a living person walking out, or a body jostled back and
  // forth, does not.
  if (!person || !person->isDead) return;
  for (auto& p : paid_)
    if (p.get() == person) return;
  paid_.emplace_back(person);
  if (!controlCamera) controlCamera = MissionView::current();
  if (!controlCamera) return;
  controlCamera->achivedPoints += addPoints;
  if (MapRunner* r = MapRunner::running()) r->AchivedAllPoints(person->ID);
  controlCamera->printScore(addPoints, "Target hidden: ");
}
