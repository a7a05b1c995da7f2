#include "server/sql.h"

#include "server/store.h"
#include "server/values.h"

namespace server {

std::int64_t Row::integer(std::size_t i) const {
  const auto& cell = cells.at(i);
  if (!cell) throw StoreError(StoreError::Kind::kDefect, "integer column is NULL");
  bool negative = !cell->empty() && cell->front() == '-';
  std::int64_t v = 0;
  std::string_view digits = negative ? std::string_view(*cell).substr(1) : std::string_view(*cell);
  if (digits.empty() || digits.size() > 18) throw StoreError(StoreError::Kind::kDefect, "bad integer column");
  for (char c : digits) {
    if (c < '0' || c > '9') throw StoreError(StoreError::Kind::kDefect, "bad integer column");
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

}  // namespace server
