#pragma once
// The accident kill shared by barrels, electric boxes and falling objects: a living person dies as
// from a head hit (without head-shot bookkeeping) and the player earns the object's bonus.

#include "game/mission/mission_view.h"
#include "game/targets/map_person.h"

// Nothing for a dead person or without a player camera; true when the person was killed.
bool accidentKill(MapPerson& person, MissionView* camera, int pontsToAdd);
