/*
 * Converts time points to US-style text and back, to the whole second and with no time zone shift.
 * Parsing cuts the text at spaces into date, time and AM/PM, then each of the first two at its own
 * separator.
 */
#include "platform/core/date_text.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace plat {

using namespace std::chrono;

std::string formatGeneralDateTime(TimePoint t) {
  // floor rounds down even before 1970, where a plain cast would round towards zero and make the
  // time of day negative.
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss hms{floor<seconds>(t - day)};
  int hour = int(hms.hours().count());
  // Hours 0 and 12 both show as 12, while 15 shows as 3.
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", unsigned(ymd.month()), unsigned(ymd.day()),
                     int(ymd.year()), hour12, hms.minutes().count(), hms.seconds().count(),
                     hour < 12 ? "AM" : "PM");
}

namespace {
bool parseInt(std::string_view s, int& out) {
  // Nine digits fit an int without overflow. A minus sign still gets through, so callers check the
  // range.
  if (s.empty() || s.size() > 9) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole piece must be used up, so "12x" fails.
  return ec == std::errc() && p == s.data() + s.size();
}

// Empty pieces are kept: "3//2021" gives three parts, and parseInt refuses the middle one.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}
}  // namespace

std::optional<TimePoint> parseGeneralDateTime(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  auto words = split(text, ' ');
  // Drops the empty words left by repeated spaces.
  std::erase_if(words, [](std::string_view w) { return w.empty(); });
  if (words.empty() || words.size() > 3) return std::nullopt;

  auto dateParts = split(words[0], '/');
  int mo, d, y;
  if (dateParts.size() != 3 || !parseInt(dateParts[0], mo) || !parseInt(dateParts[1], d) ||
      !parseInt(dateParts[2], y))
    return std::nullopt;
  year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
  if (mo < 1 || d < 1 || !ymd.ok()) return std::nullopt;

  int h = 0, mi = 0, s = 0;
  if (words.size() >= 2) {
    auto timeParts = split(words[1], ':');
    if (timeParts.size() < 2 || timeParts.size() > 3 || !parseInt(timeParts[0], h) ||
        !parseInt(timeParts[1], mi) || (timeParts.size() == 3 && !parseInt(timeParts[2], s)))
      return std::nullopt;
    if (mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    if (words.size() == 3) {
      if (h < 1 || h > 12) return std::nullopt;
      // The remainder turns 12 into 0, so 12:05 AM becomes 0:05 and 12:05 PM becomes 12:05.
      if (words[2] == "AM")
        h = h % 12;
      else if (words[2] == "PM")
        h = h % 12 + 12;
      else
        return std::nullopt;
    } else if (h > 23) {
      return std::nullopt;
    }
  }
  return TimePoint(sys_days{ymd}) + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace plat
