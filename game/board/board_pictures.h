#pragma once
// The board's access to the mission pictures of the loaded content ("MissionImages/"): the
// textures an offer chooses from, and the sprite that shows the one it chose.

#include "game/mission/mision_info_sc.h"
#include "platform/render/sprite.h"

namespace board {

// The textures of "MissionImages/" in the current world's content; none without content.
MissionTextures missionTextures();
// The whole texture a picture wraps; nullptr for no picture or one the content does not hold.
const plat::Sprite* pictureSprite(const std::optional<MissionPicture>& picture);
// The offer's mission and map pictures chosen again from `textures`.
void loadOfferPictures(MisionInfoSc& offer, const MissionTextures& textures);

}  // namespace board
