/*
 * Builds the display texts for amounts and dates, and reads dates back. Both money formats go
 * through groupDigits and differ in group size and currency prefix.
 */
#include "game/profile/formater.h"

#include "game/profile/date_time.h"
#include "game/profile/format_error.h"
#include "platform/core/date_text.h"

namespace {

// Inserts "," between groups of groupSize digits counted from the right.
std::string groupDigits(std::int64_t value, std::size_t groupSize) {
  bool negative = value < 0;
  // The magnitude as unsigned so the most negative value has no overflow.
  std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  // The leftmost group takes the remainder: 1200000 has 7 digits, 7 % 3 is 1, so "1" is followed
  // by "200" and "000".
  std::size_t firstGroup = digits.size() % groupSize;
  // Without this, a length that divides evenly would start with an empty group, and 123456 would
  // give ",123,456".
  if (firstGroup == 0) firstGroup = groupSize;
  out.append(digits, 0, firstGroup);
  for (std::size_t at = firstGroup; at < digits.size(); at += groupSize) {
    out.push_back(',');
    out.append(digits, at, groupSize);
  }
  // The sign joins after grouping so that it never counts as a digit: -123 gives "-123", not
  // "-,123".
  return negative ? "-" + out : out;
}

}  // namespace

std::string Formater::moneyFormat(std::int64_t money) { return groupDigits(money, 3); }

std::string Formater::moneyFormatEur(std::int64_t money, std::string_view curency) {
  return std::string(curency) + " " + groupDigits(money, 2);
}

std::string Formater::RemoveBrackes(std::string_view name) {
  constexpr std::size_t kCloneLength = 7;  // "(Clone)"
  std::size_t bracket = name.find('(');
  if (bracket == std::string_view::npos || bracket == 0 || name.size() < kCloneLength)
    return std::string(name);
  return std::string(name.substr(0, name.size() - kCloneLength));
}

std::string Formater::FormatTime(plat::TimePoint time) { return plat::formatGeneralDateTime(time); }

plat::TimePoint Formater::FormatTime(std::string_view text) {
  // Tested before parsing because an empty text is a valid "not set", while other unreadable text
  // throws.
  if (text.empty()) return kMinDateTime;
  auto parsed = plat::parseGeneralDateTime(text);
  if (!parsed) throw FormatError("not a date-time: \"" + std::string(text) + "\"");
  return *parsed;
}

int Formater::findItemByTagInChildren(std::string_view name, const plat::Transform& parent) {
  for (int i = 0; i < parent.childCount(); ++i)
    if (parent.child(i).object().compareTag(name)) return i;
  return -1;
}
