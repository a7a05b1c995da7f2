/*
 * Cuts the answer into rows and the rows into fields, then copies the pieces into strings, so the
 * result does not depend on the answer's buffer.
 */
#include "game/mission/top_score_rows.h"

namespace {
// Keeps empty pieces: "a;" gives "a" and "", so a trailing ";" makes a one-field row, which the
// field count check drops.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  for (;;) {
    std::size_t next = s.find(sep, at);
    out.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return out;
    at = next + 1;
  }
}
}  // namespace

std::vector<TopScoreRow> parseTopScoreRows(std::string_view answer) {
  std::vector<TopScoreRow> rows;
  if (answer.empty()) return rows;
  for (std::string_view row : split(answer, ';')) {
    auto fields = split(row, '$');
    if (fields.size() != 3) continue;
    rows.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
  }
  return rows;
}
