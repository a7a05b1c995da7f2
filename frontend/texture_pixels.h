#pragma once
// A texture's pixels as the window uploads them: RGBA, 8 bits a channel, rows from the bottom of the
// picture up (OpenGL's order, so a texture coordinate's v runs up the picture).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace frontend {

struct TexturePixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // The pixel at (x, y), y counted from the bottom.
  plat::Color at(int x, int y) const;
  // The mean colour of the whole picture (alpha included); transparent black when empty.
  plat::Color average() const;
};

// Decodes a PNG file; false with the reason when it cannot be read.
bool loadPng(const std::string& file, TexturePixels& out, std::string& error);

}  // namespace frontend
