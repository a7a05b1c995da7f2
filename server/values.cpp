/*
 * Checks and converts text values: numbers, flags, dates, names, search patterns and guest
 * identifiers. Parsers return an empty optional for malformed input instead of a default, and the
 * date check is built from the same digit parser and field splitter. Name handling rests on one
 * UTF-8 decoder whose zero length means invalid, so loops that advance by that length must
 * validate first or handle zero themselves. The functions share no mutable state, but several
 * return views into the caller's text, which must outlive them.
 */
#include "server/values.h"

#include <array>
#include <charconv>

namespace server {

// Keeps empty fields, so there is always at least one: empty text gives one empty field, and
// "a//b" split at '/' gives three. The fields are views into `text`.
std::vector<std::string_view> splitFields(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

namespace {

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Parses 1-max digits without sign.
std::optional<std::int64_t> parseDigits(std::string_view s, std::size_t maxDigits) {
  if (!allDigits(s) || s.size() > maxDigits) return std::nullopt;
  std::int64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

}  // namespace

std::optional<std::int32_t> parseInt32(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  // 2147483648 has ten digits, and even 9999999999 fits in 64 bits, so the negation cannot
  // overflow and the range check sees the true value. Leading zeros count towards the ten; a lone
  // "-" fails as empty digits.
  auto v = parseDigits(digits, 10);
  if (!v) return std::nullopt;
  std::int64_t value = negative ? -*v : *v;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<bool> parseFlag(std::string_view text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

std::optional<std::int32_t> parsePartRef(std::string_view text) {
  // "NULL" and "0" both give 0, so the caller cannot tell them apart; empty text is still refused.
  if (text == "NULL") return 0;
  return parseInt32(text);
}

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `m` must already be 1..12, since it indexes the table.
  return m == 2 && isLeap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

// A number without leading zero of 1..maxDigits digits.
std::optional<int> plainNumber(std::string_view s, std::size_t maxDigits) {
  // "0" itself passes; "05" does not.
  if (s.size() > 1 && s.front() == '0') return std::nullopt;
  auto v = parseDigits(s, maxDigits);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

std::string normaliseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // These bytes are U+00A0, and the three below U+202F, both no-break spaces. `compare` clamps
    // at the end of the text, so a cut-off sequence just fails to match and is copied as it is.
    if (text.compare(i, 2, "\xC2\xA0") == 0) {
      out += ' ';
      i += 1;
    } else if (text.compare(i, 3, "\xE2\x80\xAF") == 0) {
      out += ' ';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool isDateText(std::string_view raw) {
  // An empty date counts as valid.
  if (raw.empty()) return true;
  std::string text = normaliseSpaces(raw);
  std::string_view s = text;
  // date part "M/d/yyyy", one space, "h:mm:ss", one space, "AM" or "PM"
  auto sp1 = s.find(' ');
  if (sp1 == std::string_view::npos) return false;
  std::string_view date = s.substr(0, sp1);
  std::string_view rest = s.substr(sp1 + 1);
  auto sp2 = rest.find(' ');
  if (sp2 == std::string_view::npos) return false;
  std::string_view time = rest.substr(0, sp2);
  std::string_view half = rest.substr(sp2 + 1);
  if (half != "AM" && half != "PM") return false;

  auto d = splitFields(date, '/');
  if (d.size() != 3) return false;
  auto month = plainNumber(d[0], 2);
  auto day = plainNumber(d[1], 2);
  // Unlike month and day, the year may have leading zeros or fewer than four digits.
  auto year = parseDigits(d[2], 4);
  if (!month || !day || !year) return false;
  if (*month < 1 || *month > 12 || *year < 1 || *year > 9999) return false;
  // Needs the month check above to have passed. 2/29/2024 is accepted, 2/29/2023 is not.
  if (*day < 1 || *day > daysInMonth(static_cast<int>(*year), *month)) return false;

  auto t = splitFields(time, ':');
  if (t.size() != 3) return false;
  auto hour = plainNumber(t[0], 2);
  if (!hour || *hour < 1 || *hour > 12) return false;
  // Minutes and seconds need exactly two digits, while the hour has no leading zero: "1:05:09"
  // passes, "01:05:09" and "1:5:09" fail.
  for (std::size_t i = 1; i < 3; ++i) {
    if (t[i].size() != 2) return false;
    auto v = parseDigits(t[i], 2);
    if (!v || *v > 59) return false;
  }
  return true;
}

namespace {

// Decodes one code point at text[i]; returns its length, or 0 when the sequence is invalid.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is invalid.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // `min` refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values above
  // U+10FFFF are refused too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool isControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

bool isNameText(std::string_view text, std::size_t minLen) {
  // Must come first: on invalid bytes the decoder returns 0 and the loop below would never
  // advance.
  if (!isValidUtf8(text)) return false;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t len = decodeUtf8(text, i, cp);
    if (cp == '$' || cp == ';' || isControl(cp)) return false;
    i += len;
    ++count;
  }
  return count >= minLen && count <= 64;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t len = decodeUtf8(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::size_t codePointCount(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) {
    // Counts the bytes that start a sequence, so the result is exact only for valid UTF-8; "é" is
    // two bytes and counts once.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

bool isItemName(std::string_view text) { return isNameText(text, 1); }
bool isBonusName(std::string_view text) { return isNameText(text, 0); }

std::string sanitizeDisplayName(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t len = decodeUtf8(text, i, cp);
    if (len == 0) {  // not UTF-8: drop the byte (form decoding normally refuses these already)
      ++i;
      continue;
    }
    if (cp == '$' || cp == ';') {
      kept += '_';
    } else if (!isControl(cp)) {
      kept.append(text.substr(i, len));
    }
    i += len;
  }
  std::string_view trimmed = trimBlanks(kept);
  std::string out;
  std::size_t count = 0;
  // `kept` holds only whole, valid sequences, so the length is never 0 here and the cut at 32 code
  // points never splits a character.
  for (std::size_t i = 0; i < trimmed.size() && count < 32;) {
    char32_t cp;
    std::size_t len = decodeUtf8(trimmed, i, cp);
    out.append(trimmed.substr(i, len));
    i += len;
    ++count;
  }
  // Cutting can leave a trailing blank; the stored name never starts or ends with one.
  out = std::string(trimBlanks(out));
  if (out.empty()) out = "Player";
  return out;
}

std::string foldName(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only ASCII letters change; bytes of multi-byte characters lie outside this range, so "É"
    // stays as it is.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {
std::string escapeLike(std::string_view folded) {
  std::string out;
  for (char c : folded) {
    // The escape character is escaped as well: "5%!" becomes "5!%!!". The pattern works only in a
    // LIKE that declares ESCAPE '!'.
    if (c == '!' || c == '%' || c == '_') out += '!';
    out += c;
  }
  return out;
}
}  // namespace

std::string likeContains(std::string_view folded) { return "%" + escapeLike(folded) + "%"; }
std::string likePrefix(std::string_view folded) { return escapeLike(folded) + "%"; }

bool hasGuestShape(std::string_view text) {
  return text.size() >= 3 && text.substr(0, 2) == "gh" && allDigits(text.substr(2));
}

std::optional<std::int64_t> guestNumber(std::string_view text) {
  if (!hasGuestShape(text)) return std::nullopt;
  std::int64_t v = 0;
  auto digits = text.substr(2);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // A digit run too long for 64 bits has the guest shape but yields no number. Leading zeros are
  // dropped, so "gh007" and "gh7" both give 7.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return v;
}

std::string_view trimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

int levelFromXp(std::int64_t xp) {
  // The upper bound of a level is 150 * 2^level, inclusive: 300 is still level 1, 301 to 600 is
  // level 2, and 601 starts level 3.
  if (xp <= 0) return 1;
  int level = 1;
  while (xp > (std::int64_t{150} << level)) ++level;
  return level;
}

}  // namespace server
