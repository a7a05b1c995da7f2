/*
 * Folds the visited objects, then the log's text if a log is given, into one running hash, so
 * order counts too.
 */
#include "platform/headless/world_hash.h"

#include "platform/core/fnv_hash.h"
#include "platform/scene/game_object.h"

namespace plat::headless {

std::uint64_t worldHash(const World& world, const LogCapture* log) {
  FnvHash f;
  world.forEachActiveObject([&f](GameObject& o) {
    f.text(o.name());
    Vec3 p = o.transform().position();
    Quat q = o.transform().rotation();
    // Hashes the bits, not the values: 0 and -0 differ.
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) f.bytes(&v, sizeof v);
    return true;
  });
  if (log)
    for (const LogCapture::Line& line : log->lines()) f.text(line.text);
  return f.value;
}

}  // namespace plat::headless
