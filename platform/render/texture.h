#pragma once
// A texture asset: its name and size. Pixels are loaded by the desktop front end from `file`.

#include <string>

#include "platform/scene/fields.h"

namespace plat {

class Texture : public Asset {
 public:
  explicit Texture(std::string name, int width = 0, int height = 0, std::string file = {})
      : Asset(std::move(name)), width_(width), height_(height), file_(std::move(file)) {}
  std::string_view kind() const override { return "Texture"; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& file() const { return file_; }

 private:
  int width_, height_;
  std::string file_;
};

}  // namespace plat
