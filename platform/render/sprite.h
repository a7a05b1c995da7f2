#pragma once
// A picture cut from a texture. fromTexture gives the whole texture with its pivot at the centre,
// named like the texture; the same texture always gives the same sprite.

#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace plat {

class Sprite : public Asset {
 public:
  Sprite(const Texture& texture, Rect rect, Vec2 pivot, std::string name)
      : Asset(std::move(name)), texture_(&texture), rect_(rect), pivot_(pivot) {}
  std::string_view kind() const override { return "Sprite"; }

  static const Sprite& fromTexture(const Texture& texture);

  const Texture& texture() const { return *texture_; }
  Rect rect() const { return rect_; }    // in texture pixels
  Vec2 pivot() const { return pivot_; }  // 0..1 of the rect

 private:
  const Texture* texture_;
  Rect rect_;
  Vec2 pivot_;
};

}  // namespace plat
