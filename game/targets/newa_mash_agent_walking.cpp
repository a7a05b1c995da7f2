/*
 * Tells a person when a body collider of theirs enters or leaves this volume, reaching the person
 * through the root of the collider's hierarchy.
 */
#include "game/targets/newa_mash_agent_walking.h"

#include "game/targets/target2.h"

namespace {
Target2* personOfBody(plat::Collider& other) {
  if (!other.object().compareTag("Body")) return nullptr;
  return other.transform().root().object().getComponent<Target2>();
}
}  // namespace

void NewaMashAgentWalking::onTriggerEnter(plat::Collider& other) {
  if (Target2* t = personOfBody(other)) t->walkingONstairs(true);
}

void NewaMashAgentWalking::onTriggerExit(plat::Collider& other) {
  if (Target2* t = personOfBody(other)) t->walkingONstairs(false);
}
