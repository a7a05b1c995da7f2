/*
 * Decodes a picture into bottom-up rows and reads single or mean colours from them as floats from
 * 0 to 1.
 */
#include "frontend/texture_pixels.h"

#include <stb_image.h>

#include <algorithm>

namespace frontend {

plat::Color TexturePixels::at(int x, int y) const {
  // x and y must lie inside the picture. With a width of 4, pixel (1, 2) starts at byte (2 * 4 +
  // 1) * 4 = 36.
  std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  return {float(rgba[i]) / 255.f, float(rgba[i + 1]) / 255.f, float(rgba[i + 2]) / 255.f,
          float(rgba[i + 3]) / 255.f};
}

plat::Color TexturePixels::average() const {
  std::size_t count = std::size_t(width) * std::size_t(height);
  if (count == 0 || rgba.size() < count * 4) return {0, 0, 0, 0};
  double sum[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < count * 4; ++i) sum[i % 4] += rgba[i];
  auto mean = [&](int c) { return float(sum[c] / (255.0 * double(count))); };
  return {mean(0), mean(1), mean(2), mean(3)};
}

bool loadPng(const std::string& file, TexturePixels& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the size and stride below
  // can count 4 bytes a pixel. The returned memory is stb_image's and goes back to it after the
  // copy.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = "cannot read " + file + (why ? std::string(" (") + why + ")" : std::string());
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
  std::size_t stride = std::size_t(w) * 4;
  // The file's rows start at the top.
  for (int y = 0; y < h; ++y)
    std::copy_n(data + std::size_t(h - 1 - y) * stride, stride,
                out.rgba.begin() + std::ptrdiff_t(std::size_t(y) * stride));
  stbi_image_free(data);
  return true;
}

}  // namespace frontend
