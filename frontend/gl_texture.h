#pragma once
// Texture uploads to OpenGL for the window's texture cache: mipmapped, smoothly filtered, edges
// clamped (pictures are drawn once across a surface, not tiled).

#include "frontend/texture_cache.h"

namespace frontend {

TextureCache::Backend openGlTextures();

}  // namespace frontend
