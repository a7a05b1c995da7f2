#pragma once
// Decoded sound clips for the window's audio: interleaved stereo floats at the output's rate.
// WAV files are decoded (SDL_LoadWAV, any of its sample formats) and converted; other formats are
// not played.

#include <memory>
#include <string>
#include <vector>

namespace frontend {

struct Sound {
  static constexpr int kChannels = 2;
  int sampleRate = 0;
  std::vector<float> samples;  // left, right, left, right...
  std::size_t frames() const { return samples.size() / kChannels; }
};

// nullptr with the reason when the file is not a WAV file that can be read.
std::shared_ptr<const Sound> loadWav(const std::string& file, int sampleRate, std::string& error);

}  // namespace frontend
