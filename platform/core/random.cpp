/*
 * Serves draws from one shared generator, so results depend on the seed and on the order of all
 * earlier draws. Integer ranges go through below, which may consume several raw values, and float
 * ranges scale value(). Until something calls seed, the sequence is that of seed 1.
 */
#include "platform/core/random.h"

#include <random>

namespace plat::Random {
namespace {

// xoshiro256** seeded through splitmix64.
struct Generator {
  std::uint64_t s[4];

  // Spreads one 64-bit seed over four differing words. Even seed 0 is usable, whereas an all-zero
  // state would produce zeros forever.
  void seed(std::uint64_t x) {
    for (auto& word : s) {
      x += 0x9e3779b97f4a7c15ull;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      word = z ^ (z >> 31);
    }
  }
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next() {
    std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

Generator& generator() {
  static Generator g = [] {
    Generator gen;
    gen.seed(1);
    return gen;
  }();
  return g;
}

// Uniform integer in [0, span) without modulo bias.
std::uint64_t below(std::uint64_t span) {
  // For span 10 this is 6: rejecting raw values 0 to 5 leaves a multiple of 10, so each remainder
  // is equally likely. span must not be 0.
  std::uint64_t limit = (0 - span) % span;  // 2^64 mod span
  for (;;) {
    std::uint64_t r = generator().next();
    if (r >= limit) return r % span;
  }
}

}  // namespace

void seed(std::uint64_t s) { generator().seed(s); }

std::uint64_t seedFromDevice() {
  std::random_device device;
  std::uint64_t s = (std::uint64_t(device()) << 32) ^ device();
  seed(s);
  return s;
}

std::uint64_t nextBits() { return generator().next(); }

int range(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Widening before subtracting keeps the full int range, a span of 2^32, from overflowing.
  std::uint64_t span = std::uint64_t(std::int64_t(maxInclusive) - minInclusive) + 1;
  return int(std::int64_t(minInclusive) + std::int64_t(below(span)));
}

int rangeExclusive(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return range(minInclusive, maxExclusive - 1);
}

float value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1.
  return float(generator().next() >> 40) / float((1u << 24) - 1);
}

float range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  float r = minInclusive + (maxInclusive - minInclusive) * value();
  // Rounding in the sum can land just above the maximum.
  return r > maxInclusive ? maxInclusive : r;
}

}  // namespace plat::Random
