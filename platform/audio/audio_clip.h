#pragma once
// An audio clip asset: a name, a length in seconds and whether its sample data is in memory. The
// desktop front end decodes `file`; headless only the flag changes. Unloading the data keeps the
// clip itself valid (sources keep pointing at it); the next play loads the data again. Whether the
// samples are in memory is a cache, not part of the clip, so it changes on a const clip.

#include <cstdint>
#include <string>

#include "platform/scene/fields.h"

namespace plat {

class AudioClip : public Asset {
 public:
  explicit AudioClip(std::string name, float length = 0, std::string file = {}, std::uintmax_t byteSize = 0)
      : Asset(std::move(name)), length_(length), file_(std::move(file)), byteSize_(byteSize) {}
  std::string_view kind() const override { return "AudioClip"; }

  float length() const { return length_; }
  const std::string& file() const { return file_; }
  std::uintmax_t byteSize() const { return byteSize_; }
  bool isDataLoaded() const { return loaded_; }
  void loadAudioData() const { loaded_ = true; }
  void unloadAudioData() const { loaded_ = false; }
  void unloadData() const { unloadAudioData(); }

 private:
  float length_;
  std::string file_;
  std::uintmax_t byteSize_;
  mutable bool loaded_ = true;
};

}  // namespace plat
