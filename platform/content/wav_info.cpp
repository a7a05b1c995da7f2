#include "platform/content/wav_info.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace plat {
namespace {
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t littleEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::uint16_t littleEndian16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

bool readAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t size) {
  in.clear();
  in.seekg(std::streamoff(offset));
  in.read(reinterpret_cast<char*>(out), std::streamsize(size));
  return in.gcount() == std::streamsize(size);
}

// Checks the "fmt " chunk's body (`size` bytes, of which the first up to 40 are in `body`).
bool readFormat(const unsigned char* body, std::uint32_t size, WavInfo& info, std::string& error) {
  if (size < 16) {
    error = "broken WAV header (fmt chunk too short)";
    return false;
  }
  std::uint16_t tag = littleEndian16(body);
  int channels = littleEndian16(body + 2);
  std::uint32_t rate = littleEndian32(body + 4);
  int blockAlign = littleEndian16(body + 12);
  int bits = littleEndian16(body + 14);
  if (tag == kFormatExtensible) {
    // cbSize (2), valid bits (2), channel mask (4), then the sub-format GUID whose first two
    // bytes are the plain format tag.
    if (size < 40 || littleEndian16(body + 16) < 22) {
      error = "broken WAV header (extensible fmt chunk too short)";
      return false;
    }
    tag = littleEndian16(body + 24);
  }
  bool pcm = tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool floats = tag == kFormatFloat && bits == 32;
  if (!pcm && !floats) {
    error = "unsupported WAV encoding (format " + std::to_string(tag) + ", " + std::to_string(bits) +
            " bits; PCM of 8, 16, 24 or 32 bits or 32-bit float are played)";
    return false;
  }
  if (channels == 0 || rate == 0 || rate > 0x7fffffffu) {
    error =
        "broken WAV header (" + std::string(channels == 0 ? "no channels" : "sample rate out of range") + ")";
    return false;
  }
  if (blockAlign != channels * (bits / 8)) {
    error = "broken WAV header (block size " + std::to_string(blockAlign) + " does not match " +
            std::to_string(channels) + " channels of " + std::to_string(bits) + " bits)";
    return false;
  }
  info.channels = channels;
  info.sampleRate = int(rate);
  info.bitsPerSample = bits;
  return true;
}
}  // namespace

std::optional<WavInfo> readWavInfo(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::uint64_t fileSize = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    error = "cannot be read";
    return std::nullopt;
  }
  // "RIFF", the size of what follows (4), "WAVE", then chunks: id (4), size (4), body, and a pad
  // byte after a body of odd size. The walk is bounded by the file's real size, not the sizes the
  // file claims.
  std::array<unsigned char, 12> head{};
  if (!readAt(in, 0, head.data(), head.size()) ||
      std::string(reinterpret_cast<const char*>(&head[0]), 4) != "RIFF" ||
      std::string(reinterpret_cast<const char*>(&head[8]), 4) != "WAVE") {
    error = "not a WAV file";
    return std::nullopt;
  }
  WavInfo info;
  bool haveFormat = false;
  std::optional<std::uint64_t> dataBytes;
  std::uint64_t at = head.size();
  while (!(haveFormat && dataBytes)) {
    std::array<unsigned char, 8> chunk{};
    if (at + chunk.size() > fileSize || !readAt(in, at, chunk.data(), chunk.size())) {
      error = std::string("broken WAV file (no ") + (haveFormat ? "data" : "fmt") + " chunk)";
      return std::nullopt;
    }
    std::string id(reinterpret_cast<const char*>(chunk.data()), 4);
    std::uint64_t size = littleEndian32(&chunk[4]);
    std::uint64_t body = at + chunk.size();
    if (body + size > fileSize) {
      error = "broken WAV file (" + (id == "data" ? std::string("data") : "\"" + id + "\"") +
              " chunk runs past the end of the file)";
      return std::nullopt;
    }
    if (id == "fmt " && !haveFormat) {
      std::array<unsigned char, 40> fmt{};
      std::size_t n = std::size_t(std::min<std::uint64_t>(size, fmt.size()));
      if (!readAt(in, body, fmt.data(), n)) {
        error = "cannot be read";
        return std::nullopt;
      }
      if (!readFormat(fmt.data(), std::uint32_t(size), info, error)) return std::nullopt;
      haveFormat = true;
    } else if (id == "data" && !dataBytes) {
      dataBytes = size;
    }
    at = body + size + (size & 1);
  }
  std::uint64_t frameBytes = std::uint64_t(info.channels) * std::uint64_t(info.bitsPerSample / 8);
  info.frames = *dataBytes / frameBytes;
  info.seconds = float(double(info.frames) / double(info.sampleRate));
  return info;
}

}  // namespace plat
