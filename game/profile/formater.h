#pragma once
// Money, ratio and date-time texts shared by every screen and by the server payloads.

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/wall_clock.h"
#include "platform/scene/game_object.h"

class Formater {
 public:
  // Digits grouped in threes with ",": 1200000 gives "1,200,000". Negative amounts keep their "-".
  static std::string moneyFormat(std::int64_t money);
  // curency, a space, then the digits grouped in pairs with "," (prices in hundredths):
  // ("EUR", 2345) gives "EUR 23,45".
  static std::string moneyFormatEur(std::int64_t money, std::string_view curency);

  template <class T>
  static std::string itemSliderFormat(T minitem, T maxitem) {
    return fmt::format("{}/{}", minitem, maxitem);
  }
  template <class T>
  static std::string itemSliderFormat(T minitem, T maxitem, std::string_view meserments, bool spaces) {
    const char* gap = spaces ? " " : "";
    return fmt::format("{}{}{}/{}{}{}", minitem, gap, meserments, maxitem, gap, meserments);
  }

  // min / max as a fraction, not clamped (bar fill amounts).
  static float calculateProcentFrom0to1(float min, float max) { return min / max; }

  // Drops the "(Clone)" ending that template copies get: when the first "(" stands after the first
  // character, the last 7 characters go. A name too short to lose 7 characters stays as it is.
  static std::string RemoveBrackes(std::string_view name);

  // The en-US general date-and-time text, for example "3/7/2021 4:05:09 PM".
  static std::string FormatTime(plat::TimePoint time);
  // The reverse: the empty text gives the minimum date-time ("not set"); a text that does not parse
  // throws FormatError.
  static plat::TimePoint FormatTime(std::string_view text);
  static plat::TimePoint FormatTime(const char* text) { return FormatTime(std::string_view(text)); }
  static plat::TimePoint FormatTime(const std::string& text) { return FormatTime(std::string_view(text)); }

  // Index of the first direct child of parent whose tag is name; -1 when none.
  static int findItemByTagInChildren(std::string_view name, const plat::Transform& parent);
};
