#include "platform/content/png_size.h"

#include <spng.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace plat {
namespace {
struct ContextFree {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Textures are small; a header asking for more is a broken or hostile file, refused before any
// memory is given to it.
constexpr std::uint32_t kMaxSide = 16384;
}  // namespace

std::optional<ImageSize> readPngSize(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<std::FILE, FileClose> in(std::fopen(file.c_str(), "rb"));
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  // The library reads the signature and the header in one go, so a short file that is no PNG at
  // all would read as a broken one: the signature is looked at first.
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[8] = {};
  if (std::fread(head, 1, sizeof head, in.get()) != sizeof head || std::memcmp(head, kSignature, 8) != 0) {
    error = "not a PNG image";
    return std::nullopt;
  }
  std::rewind(in.get());
  std::unique_ptr<spng_ctx, ContextFree> png(spng_ctx_new(0));
  if (!png) {
    error = "cannot be read (out of memory)";
    return std::nullopt;
  }
  spng_ihdr header{};
  int e = spng_set_png_file(png.get(), in.get());
  if (!e) e = spng_set_image_limits(png.get(), kMaxSide, kMaxSide);
  if (!e) e = spng_get_ihdr(png.get(), &header);
  if (e) {
    error = std::string("broken PNG header (") + spng_strerror(e) + ")";
    return std::nullopt;
  }
  // The pixels are decoded row by row (and thrown away), so a file cut short or with a damaged
  // chunk is refused here, where its name is known, not when the window first draws it.
  std::size_t imageBytes = 0;
  e = spng_decoded_image_size(png.get(), SPNG_FMT_RGBA8, &imageBytes);
  if (!e) e = spng_decode_image(png.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_PROGRESSIVE);
  std::vector<unsigned char> row(imageBytes / header.height);
  while (!e) e = spng_decode_row(png.get(), row.data(), row.size());
  if (e != SPNG_EOI) {
    error = std::string("broken PNG image (") + spng_strerror(e) + ")";
    return std::nullopt;
  }
  return ImageSize{int(header.width), int(header.height)};
}

}  // namespace plat
