#pragma once
// The world's display state: the screen, scene lighting and fog, light maps and the quality level.
// It lives with the world (one run), so tests and worlds never share it. The desktop front end
// reads it to draw and sets the screen size from its window.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/world.h"

namespace plat {

class Material;
class Texture;

struct LightmapEntry {
  const Texture* direction = nullptr;
  const Texture* color = nullptr;
};

class RenderSystem : public WorldSystem {
 public:
  // The world's render system, made on first use.
  static RenderSystem& of(World& world);
  static RenderSystem& current() { return of(World::current()); }

  // Screen, in pixels.
  int screenWidth = 1280;
  int screenHeight = 720;
  std::optional<Rect> safeArea;  // unset: the whole screen

  // Scene settings.
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStart = 0, fogEnd = 300;
  const Material* skybox = nullptr;
  Color skyColor{0.19f, 0.3f, 0.47f, 1};
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  float ambientIntensity = 1;
  std::vector<LightmapEntry> lightmaps;

  // Quality levels by name; the level set last, as given and as used.
  std::vector<std::string> qualityNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int qualityRaw = 2;
};

}  // namespace plat
