#pragma once
// FNV-1a, 64 bits: a fast fingerprint of bytes (cache keys, file checksums, determinism hashes).
// Not for secrets or for anything an attacker chooses to collide.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

struct FnvHash {
  std::uint64_t value = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
  }
  // The text and a terminator, so that ("ab", "c") and ("a", "bc") differ.
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    bytes("", 1);
  }
};

}  // namespace plat
