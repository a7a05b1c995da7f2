#pragma once
// The byte form of "play.vesk": one JSON object of our own fixed schema,
//   {"format":"play.vesk/1","playerName":null|"...","music":true,...,"dailyMissions":"..."}
// with exactly the nine fields of Data. The reader accepts nothing else: a missing, extra or
// mistyped field, a different format tag, a truncated or garbage text all read as no data.

#include <optional>
#include <string>
#include <string_view>

#include "game/profile/data.h"

namespace dataFileFormat {

inline constexpr std::string_view kFormatTag = "play.vesk/1";

std::string write(const Data& data);
std::optional<Data> read(std::string_view text);

}  // namespace dataFileFormat
