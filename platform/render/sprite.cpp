#include "platform/render/sprite.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/ref.h"

namespace plat {
namespace {
struct CachedSprite {
  Ref<const Texture> texture;
  std::unique_ptr<Sprite> sprite;
};
// Sprites live as long as their texture: an entry whose texture is gone is dropped on the next call.
std::vector<CachedSprite>& cache() {
  static std::vector<CachedSprite> sprites;
  return sprites;
}
}  // namespace

const Sprite& Sprite::fromTexture(const Texture& texture) {
  auto& sprites = cache();
  std::erase_if(sprites, [](const CachedSprite& c) { return !c.texture; });
  for (auto& c : sprites)
    if (c.texture.get() == &texture) return *c.sprite;
  Rect whole{0, 0, float(texture.width()), float(texture.height())};
  sprites.push_back({Ref<const Texture>(&texture),
                     std::make_unique<Sprite>(texture, whole, Vec2{0.5f, 0.5f}, texture.name())});
  return *sprites.back().sprite;
}

}  // namespace plat
