#pragma once
// An audio clip asset: its name and the size of its file. Samples are decoded by the front end
// that plays them from `file`.

#include <cstdint>
#include <string>

#include "platform/scene/fields.h"

namespace plat {

class AudioClip : public Asset {
 public:
  explicit AudioClip(std::string name, std::uintmax_t byteSize = 0, std::string file = {})
      : Asset(std::move(name)), byteSize_(byteSize), file_(std::move(file)) {}
  std::string_view kind() const override { return "AudioClip"; }
  std::uintmax_t byteSize() const { return byteSize_; }
  const std::string& file() const { return file_; }

 private:
  std::uintmax_t byteSize_;
  std::string file_;
};

}  // namespace plat
