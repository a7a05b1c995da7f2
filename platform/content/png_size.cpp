#include "platform/content/png_size.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace plat {
namespace {
std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}
}  // namespace

std::optional<ImageSize> readPngSize(const std::filesystem::path& file, std::string& error) {
  // Signature (8 bytes), then the IHDR chunk: length (4), "IHDR" (4), width (4), height (4).
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  if (in.gcount() < 8 || !std::equal(kSignature.begin(), kSignature.end(), head.begin())) {
    error = "not a PNG image";
    return std::nullopt;
  }
  if (in.gcount() < std::streamsize(head.size()) || bigEndian(&head[8]) != 13 ||
      std::string(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR") {
    error = "broken PNG header";
    return std::nullopt;
  }
  std::uint32_t w = bigEndian(&head[16]), h = bigEndian(&head[20]);
  // The format allows 1 .. 2^31-1 in each direction.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
    error = "PNG size out of range";
    return std::nullopt;
  }
  return ImageSize{int(w), int(h)};
}

}  // namespace plat
