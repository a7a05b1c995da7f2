#pragma once
// The mission pictures: textures loaded once from the resource folder "MissionImages/", and the
// picture an offer shows, which wraps one of them whole with its pivot at the centre.

#include <string>
#include <vector>

struct MissionTexture {
  std::string name;
};

struct MissionPicture {
  std::string name;       // the texture's name
  int textureIndex = -1;  // which of the loaded textures it wraps
  float pivotX = 0.5f, pivotY = 0.5f;
};

using MissionTextures = std::vector<MissionTexture>;
