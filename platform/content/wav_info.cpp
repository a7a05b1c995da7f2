#include "platform/content/wav_info.h"

#include <sndfile.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace plat {
namespace {
struct Closer {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// Bits per sample of the encodings the game plays; 0 for any other.
int playedBits(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
      return 8;
    case SF_FORMAT_PCM_16:
      return 16;
    case SF_FORMAT_PCM_24:
      return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 32;
    default:
      return 0;
  }
}

// The data chunk's size as its header gives it; 0 when the file names none.
std::uint64_t declaredDataBytes(SNDFILE* f) {
  SF_CHUNK_INFO wanted{};
  std::memcpy(wanted.id, "data", 4);
  wanted.id_size = 4;
  SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(f, &wanted);
  SF_CHUNK_INFO found{};
  if (!it || sf_get_chunk_size(it, &found) != SF_ERR_NO_ERROR) return 0;
  return found.datalen;
}
}  // namespace

std::optional<WavInfo> readWavInfo(const std::filesystem::path& file, std::string& error) {
  if (!std::ifstream(file, std::ios::binary)) {
    error = "cannot be read";
    return std::nullopt;
  }
  SF_INFO format{};
  std::unique_ptr<SNDFILE, Closer> sound(sf_open(file.c_str(), SFM_READ, &format));
  if (!sound) {
    error = std::string("broken or unknown sound file (") + sf_strerror(nullptr) + ")";
    return std::nullopt;
  }
  int major = format.format & SF_FORMAT_TYPEMASK;
  if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) {
    error = "not a WAV file";
    return std::nullopt;
  }
  int bits = playedBits(format.format & SF_FORMAT_SUBMASK);
  if (bits == 0) {
    error = "unsupported WAV encoding (PCM of 8, 16, 24 or 32 bits or 32-bit float are played)";
    return std::nullopt;
  }
  if (format.channels <= 0 || format.samplerate <= 0) {
    error = "broken WAV header (no channels or no sample rate)";
    return std::nullopt;
  }
  // The library plays what the file holds; a data chunk that claims more frames than are there is
  // a file cut short, and its length would be wrong.
  std::uint64_t frameBytes = std::uint64_t(format.channels) * std::uint64_t(bits / 8);
  if (declaredDataBytes(sound.get()) / frameBytes > std::uint64_t(format.frames)) {
    error = "broken WAV file (data chunk runs past the end of the file)";
    return std::nullopt;
  }
  WavInfo info;
  info.channels = format.channels;
  info.sampleRate = format.samplerate;
  info.bitsPerSample = bits;
  info.frames = std::uint64_t(format.frames);
  info.seconds = float(double(format.frames) / format.samplerate);
  return info;
}

}  // namespace plat
