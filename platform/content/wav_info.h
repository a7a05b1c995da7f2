#pragma once
// The format and length of a WAV (RIFF/WAVE) sound file, read with libsndfile without reading the
// samples. Plain PCM (8, 16, 24 or 32 bits) and 32-bit float samples are what the game plays, also
// when wrapped in the extensible format; compressed encodings are refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

struct WavInfo {
  int channels = 0;
  int sampleRate = 0;  // frames per second
  int bitsPerSample = 0;
  std::uint64_t frames = 0;  // whole frames in the data chunk
  float seconds = 0;         // frames / sampleRate
};

// nullopt and a reason in `error` when the file is missing, is not a WAV file, has a broken or
// truncated chunk, or holds samples in an encoding other than the ones above.
std::optional<WavInfo> readWavInfo(const std::filesystem::path& file, std::string& error);

}  // namespace plat
