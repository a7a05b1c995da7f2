/*
 * Opens the door when a person's collider enters and closes it from a routine that checks every
 * half second. Each entry starts its own closeWhenLeft. The first to find the list of colliders
 * empty closes the door, and dorOpend then leaves the others nothing to do while it stays closed.
 */
#include "game/targets/open_dor.h"

#include <algorithm>

namespace {
bool isPerson(const plat::Collider& c) { return c.object().compareTag("Target"); }
}  // namespace

void OpenDor::refreshInside() {
  std::erase_if(inside_, [](const plat::Ref<plat::Collider>& c) { return !c || !c->isActiveAndEnabled(); });
  onDorColider = !inside_.empty();
}

void OpenDor::onTriggerEnter(plat::Collider& other) {
  if (!isPerson(other)) return;
  if (std::none_of(inside_.begin(), inside_.end(), [&](auto& c) { return c.get() == &other; }))
    inside_.emplace_back(&other);
  onDorColider = true;
  if (!dorOpend) {
    if (dor) dor->play("DorAnimaton");
    dorOpend = true;
  }
  startRoutine(closeWhenLeft());
}

void OpenDor::onTriggerStay(plat::Collider& other) {
  if (isPerson(other)) onDorColider = true;
}

void OpenDor::onTriggerExit(plat::Collider& other) {
  if (!isPerson(other)) return;
  std::erase_if(inside_, [&](const plat::Ref<plat::Collider>& c) { return c.get() == &other; });
  refreshInside();
}

plat::Routine OpenDor::closeWhenLeft() {
  // Someone who crosses in 0.2 s still leaves the door open until this first check.
  co_await plat::waitSeconds(kCheckSeconds);
  refreshInside();
  while (onDorColider) {
    co_await plat::waitSeconds(kCheckSeconds);
    refreshInside();
  }
  if (dorOpend) {
    if (dor) dor->play("DorClose");
    dorOpend = false;
  }
}
