#include "server/sql.h"

#include <charconv>

#include "server/store.h"
#include "server/values.h"

namespace server {

std::int64_t Row::integer(std::size_t i) const {
  const auto& cell = cells.at(i);
  if (!cell) throw StoreError(StoreError::Kind::kDefect, "integer column is NULL");
  // The whole 64-bit range, as both stores print it: an optional minus and digits, nothing else.
  std::int64_t v = 0;
  const char* end = cell->data() + cell->size();
  auto [at, ec] = std::from_chars(cell->data(), end, v);
  if (ec != std::errc() || at != end || cell->empty() || cell->front() == '+') {
    throw StoreError(StoreError::Kind::kDefect, "bad integer column");
  }
  return v;
}

}  // namespace server
