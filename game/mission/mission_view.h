#pragma once
// The view controller's port moved below the people and the map's objects; the program's
// reports still include it from here.

#include "game/targets/ports/mission_view.h"
