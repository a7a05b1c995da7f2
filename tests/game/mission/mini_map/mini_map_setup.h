#pragma once
// MiniMap played as a mission: the offer and settings go to StaticValue, the map's scene source
// is registered and the scene built now; the rifle goes to the view controller.

#include "apps/sniper/play_setup.h"

namespace play {

void setUpMiniMap(plat::headless::EngineLoop& engine, const PlayOptions& options);

}  // namespace play
