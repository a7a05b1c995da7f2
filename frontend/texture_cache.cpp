/*
 * Keeps one entry per texture asset, found by address and filled on first use by entry(), which
 * handle() and average() share. An upload goes back to the backend when its entry is dropped,
 * replaced or destroyed with the cache.
 */
#include "frontend/texture_cache.h"

#include "platform/core/log.h"

namespace frontend {

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) release(e);
}

void TextureCache::release(Entry& e) {
  if (e.handle && backend_.release) backend_.release(e.handle);
  e.handle = 0;
}

TextureCache::Entry& TextureCache::entry(const plat::Texture& texture) {
  auto it = entries_.find(&texture);
  if (it != entries_.end()) {
    if (it->second.asset.get() == &texture) return it->second;
    // A new asset at the address of one that is gone.
    release(it->second);
    entries_.erase(it);
  }
  Entry& e = entries_[&texture];
  // Set before the early returns below, so a failed load still leaves a valid entry: later calls
  // find it and neither decode nor log again. The reference also shows releaseUnused() when the
  // asset is gone.
  e.asset = plat::Ref<const plat::Texture>(&texture);
  if (texture.file().empty()) return e;
  TexturePixels pixels;
  std::string error;
  if (!loadPng(texture.file(), pixels, error)) {
    plat::Log::info("texture \"" + texture.name() + "\": " + error + "; drawn without it");
    return e;
  }
  e.average = pixels.average();
  if (backend_.upload) e.handle = backend_.upload(pixels);
  if (e.handle) ++uploads_;
  return e;
}

unsigned TextureCache::handle(const plat::Texture& texture) { return entry(texture).handle; }

plat::Color TextureCache::average(const plat::Texture& texture) { return entry(texture).average; }

void TextureCache::releaseUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.asset) {
      ++it;
      continue;
    }
    release(it->second);
    it = entries_.erase(it);
  }
}

}  // namespace frontend
