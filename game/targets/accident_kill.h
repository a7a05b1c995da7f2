#pragma once
// The accident kill shared by barrels, electric boxes and falling objects: a living person dies as
// from a head hit (without head-shot bookkeeping) and the player earns the object's bonus.

#include "game/targets/ports/map_person.h"
#include "game/targets/ports/mission_view.h"

// Nothing for a dead person or without a player camera; true when the person was killed.
bool accidentKill(MapPerson& person, MissionView* camera, int pontsToAdd);
