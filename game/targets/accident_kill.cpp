/*
 * Kills a living person through dieOperation, then adds the bonus, reports the person's ID to the
 * current runner and prints the score.
 */
#include "game/targets/accident_kill.h"

#include "game/targets/ports/map_runner.h"

bool accidentKill(MapPerson& person, MissionView* camera, int pontsToAdd) {
  if (person.getIsDead() || !camera) return false;
  person.dieOperation(0, false, false);
  camera->addAchivedPoints(pontsToAdd);
  if (MapRunner* runner = MapRunner::curent()) runner->AchivedAllPoints(person.getID());
  camera->printScore(pontsToAdd, "Accident: ");
  return true;
}
