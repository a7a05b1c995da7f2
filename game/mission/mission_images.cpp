/*
 * Copies the name of each texture found under "MissionImages/" into a list, keeping loadAll's
 * order.
 */
#include "game/mission/mission_images.h"

#include "platform/content/resources.h"
#include "platform/render/texture.h"

MissionTextures loadMissionImages() {
  MissionTextures out;
  for (const plat::Texture* t : plat::Resources::loadAll<plat::Texture>("MissionImages/"))
    out.push_back({t->name()});
  return out;
}
