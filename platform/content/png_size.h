#pragma once
// Width and height of a PNG image, read with libspng. The pixels are decoded (and dropped) as
// well, so that a file cut short or with a damaged chunk is refused at load with its reason.

#include <filesystem>
#include <optional>
#include <string>

namespace plat {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// nullopt and a reason in `error` when the file is missing, is not a PNG, or has a broken header
// or image data.
std::optional<ImageSize> readPngSize(const std::filesystem::path& file, std::string& error);

}  // namespace plat
