#pragma once
// The window's textures, one per texture asset: the asset's PNG file is decoded and uploaded the
// first time something draws it, then reused. An entry goes (and its upload is released) once its
// asset is gone. Assets without a file, or whose file cannot be read, have no texture (0): they
// draw in their plain colour, and an unreadable file is told once in the log.
//
// How pixels reach the graphics card is the backend's business (OpenGL in the window), so the
// cache itself can be checked without a display.

#include <functional>
#include <string>
#include <unordered_map>

#include "frontend/texture_pixels.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace frontend {

class TextureCache {
 public:
  struct Backend {
    std::function<unsigned(const TexturePixels&)> upload;  // the new texture's name; 0 on failure
    std::function<void(unsigned)> release;
  };

  explicit TextureCache(Backend backend) : backend_(std::move(backend)) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The asset's uploaded texture; 0 when it has none.
  unsigned handle(const plat::Texture& texture);
  // The mean colour of the asset's pixels; white when it has none.
  plat::Color average(const plat::Texture& texture);
  // Drops the entries of assets that are gone.
  void releaseUnused();

  std::size_t size() const { return entries_.size(); }
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    plat::Ref<const plat::Texture> asset;
    unsigned handle = 0;
    plat::Color average = plat::Color::white();
  };
  Entry& entry(const plat::Texture& texture);
  void release(Entry& e);

  Backend backend_;
  std::unordered_map<const plat::Texture*, Entry> entries_;
  int uploads_ = 0;
};

}  // namespace frontend
