/*
 * Cuts joined texts into fields, reads strict integers and cleans free text before it is joined.
 */
#include "game/profile/text_fields.h"

#include <charconv>

#include "game/profile/format_error.h"

namespace textFields {

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    // Continues just after the separator, so "a$$b" gives "a", "" and "b", and a trailing
    // separator gives a last empty field.
    start = at + 1;
  }
}

std::int32_t parseInt32(std::string_view text) {
  std::int32_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(begin, end, value);
  // from_chars stops at the first character it cannot use, so without the stop test "12x" would
  // pass as 12; ec catches overflow.
  if (text.empty() || ec != std::errc() || stop != end)
    throw FormatError("not a 32-bit decimal integer: \"" + std::string(text) + "\"");
  return value;
}

std::string safeText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == kFieldSeparator || c == kRowSeparator) c = '_';
  return out;
}

}  // namespace textFields
