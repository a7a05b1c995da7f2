#pragma once
// The one shared random source. A real run seeds it once from the device; tests and scripts seed
// it themselves so that every draw is repeatable. The generator and the mapping to ranges are our
// own, so a seed gives the same numbers on every platform.

#include <cstdint>

namespace plat::Random {

void seed(std::uint64_t seed);
// Seeds from the device (used once by a real run); returns the seed, which a recording keeps.
std::uint64_t seedFromDevice();

std::uint64_t nextBits();
// Both ends inclusive; max < min returns min.
int range(int minInclusive, int maxInclusive);
// max excluded; an empty range (max <= min) returns min.
int rangeExclusive(int minInclusive, int maxExclusive);
// Both ends inclusive; max < min returns min.
float range(float minInclusive, float maxInclusive);
// In [0, 1].
float value();

}  // namespace plat::Random
