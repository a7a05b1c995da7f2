#pragma once
// The mission pictures of the current world's content: the textures of "MissionImages/", in
// their folder's order.

#include "game/mission/mission_picture.h"

MissionTextures loadMissionImages();
