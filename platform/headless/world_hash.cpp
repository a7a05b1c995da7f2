#include "platform/headless/world_hash.h"

#include <cstring>
#include <string_view>

#include "platform/scene/game_object.h"

namespace plat::headless {
namespace {
// FNV-1a, fed field by field.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    bytes("", 1);
  }
  void number(float f) { bytes(&f, sizeof f); }
};
}  // namespace

std::uint64_t worldHash(const World& world, const LogCapture* log) {
  Fnv f;
  world.forEachActiveObject([&f](GameObject& o) {
    f.text(o.name());
    Vec3 p = o.transform().position();
    Quat q = o.transform().rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) f.number(v);
    return true;
  });
  if (log)
    for (const LogCapture::Line& line : log->lines()) f.text(line.text);
  return f.h;
}

}  // namespace plat::headless
