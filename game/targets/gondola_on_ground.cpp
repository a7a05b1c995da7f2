#include "game/targets/gondola_on_ground.h"

#include "game/targets/gondola.h"
#include "game/targets/moution_game_runer.h"
#include "platform/physics/collider.h"

void GondolaOnGround::visitFields(plat::FieldVisitor& v) {
  v("gondola", gondola)("gondolaStartDownP", gondolaStartDownP);
}

void GondolaOnGround::onTriggerEnter(plat::Collider& other) {
  if (!other.object().compareTag("Body") || gondolaStartDownP) return;
  Gondola* cabin = gondola.get();
  if (!cabin)
    if (MoutionGameRuner* m = MoutionGameRuner::self()) cabin = m->cabinTrigger();
  if (cabin) cabin->RemoveAllTaregtsOnGondola();
}
