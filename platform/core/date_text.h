#pragma once
// The en-US general date-and-time text: month/day/year without leading zeros, a space, the hour on
// the 12-hour clock without a leading zero, ":" minutes ":" seconds with two digits each, a space,
// "AM" or "PM" (for example 3/7/2021 4:05:09 PM). Fractions of a second are dropped.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/wall_clock.h"

namespace plat {

std::string formatGeneralDateTime(TimePoint t);
// Accepts the form above, and also a date alone (midnight) or a 24-hour time without AM/PM.
// Anything else, including impossible dates such as 2/30/2021, gives nullopt.
std::optional<TimePoint> parseGeneralDateTime(std::string_view text);

}  // namespace plat
