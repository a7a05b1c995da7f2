#pragma once
// A fingerprint of a world's state for determinism checks: the name, activity, world position and
// rotation of every active object in scene order, and the lines the engine has logged. Two runs
// with the same seed, frame times and input give the same value; any difference in where
// something stands or what was said changes it.

#include <cstdint>

#include "platform/headless/log_capture.h"
#include "platform/scene/world.h"

namespace plat::headless {

std::uint64_t worldHash(const World& world, const LogCapture* log = nullptr);

}  // namespace plat::headless
