#pragma once
// Waiting on a 32-bit atomic word without a mutex (Linux futexes). The SQLite writer hands writes
// over and answers them through such words, so that neither side ever sleeps on a lock that the
// other side holds.
#include <atomic>
#include <cstdint>

#include "server/store.h"

namespace server {

// Sleeps while `word` holds `expected`, until woken or until the deadline (Deadline::max(): no
// limit). It may also return early for no reason: callers check the word again.
void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected, Deadline deadline);

// Wakes up to `count` threads sleeping on `word`.
void futexWake(std::atomic<std::uint32_t>& word, int count);

}  // namespace server
