#include <sys/random.h>

#include <array>
#include <cstdint>

#include "server/handler_util.h"
#include "server/store.h"

namespace server {

// Main, station and queue keys are 128 random bits from the operating system, so they cannot be
// guessed from one another. They are not credentials: the protocol hands them out on request.
std::string newKey() {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n <= 0) throw StoreError(StoreError::Kind::kRetry, "no randomness available");
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace server
