#include "game/board/board_pictures.h"

#include "game/mission/mission_images.h"
#include "platform/content/content.h"

namespace board {

namespace {
plat::Content* worldContent() {
  plat::World* world = plat::World::currentOrNull();
  return world ? plat::Content::of(*world) : nullptr;
}
}  // namespace

MissionTextures missionTextures() { return worldContent() ? loadMissionImages() : MissionTextures{}; }

const plat::Sprite* pictureSprite(const std::optional<MissionPicture>& picture) {
  plat::Content* content = worldContent();
  if (!picture || !content) return nullptr;
  std::vector<plat::Texture*> textures = content->loadAll<plat::Texture>("MissionImages/");
  // The index is into the folder as it was when the picture was chosen; the name must still agree.
  if (picture->textureIndex < 0 || std::size_t(picture->textureIndex) >= textures.size()) return nullptr;
  const plat::Texture& texture = *textures[std::size_t(picture->textureIndex)];
  if (texture.name() != picture->name) return nullptr;
  return &plat::Sprite::fromTexture(texture);
}

void loadOfferPictures(MisionInfoSc& offer, const MissionTextures& textures) {
  offer.GetMissionImage(textures);
  offer.getMissionImageMapDayNight(textures);
}

}  // namespace board
