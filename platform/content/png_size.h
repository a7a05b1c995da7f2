#pragma once
// Width and height of a PNG image, read from its header without decoding the pixels.

#include <filesystem>
#include <optional>
#include <string>

namespace plat {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// nullopt and a reason in `error` when the file is missing, is not a PNG or has a broken header.
std::optional<ImageSize> readPngSize(const std::filesystem::path& file, std::string& error);

}  // namespace plat
