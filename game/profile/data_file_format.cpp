/*
 * Turns a Data record into one line of JSON text and back. Reading checks the overall shape first,
 * then the type and range of the fields, and stops at the first mismatch, so a caller gets a
 * complete record or none. Both directions rely on the same key names: a new field has to go into
 * write, kKeys, the member count and the type checks together, or read rejects what write
 * produced.
 */
#include "game/profile/data_file_format.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace dataFileFormat {

using nlohmann::ordered_json;

std::string write(const Data& data) {
  ordered_json j;
  j["format"] = kFormatTag;
  j["playerName"] = data.playerName ? ordered_json(*data.playerName) : ordered_json(nullptr);
  j["music"] = data.music;
  j["sound"] = data.sound;
  j["notifications"] = data.notifications;
  j["graphicSetings"] = data.graphicSetings;
  j["gameDifficulty"] = data.gameDifficulty;
  j["sensitivity"] = data.sensitivity;
  j["zoomSlider"] = data.zoomSlider;
  j["dailyMissions"] = data.dailyMissions;
  // A name that is not valid UTF-8 is stored with replacement characters rather than failing.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

namespace {

// The key must exist, because at() throws on a missing one; read calls this only after its key
// check. A fraction such as 3.0 is refused, not rounded.
bool readInt32(const ordered_json& j, const char* key, std::int32_t& out) {
  const auto& v = j.at(key);
  if (!v.is_number_integer()) return false;
  // Non-negative numbers are parsed as unsigned and need their own test: 18446744073709551615
  // fetched as a signed 64-bit value would turn into -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return false;
    out = std::int32_t(u);
    return true;
  }
  auto s = v.get<std::int64_t>();
  if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max())
    return false;
  out = std::int32_t(s);
  return true;
}

bool readBool(const ordered_json& j, const char* key, bool& out) {
  const auto& v = j.at(key);
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

}  // namespace

std::optional<Data> read(std::string_view text) {
  ordered_json j = ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // Ten members here, together with the ten required keys found below, leave no room for an
  // unknown field.
  if (j.is_discarded() || !j.is_object() || j.size() != 10) return std::nullopt;
  static const char* const kKeys[] = {"format",        "playerName",     "music",          "sound",
                                      "notifications", "graphicSetings", "gameDifficulty", "sensitivity",
                                      "zoomSlider",    "dailyMissions"};
  for (const char* key : kKeys)
    if (!j.contains(key)) return std::nullopt;
  if (!j["format"].is_string() || j["format"].get<std::string>() != kFormatTag) return std::nullopt;

  Data d;
  const auto& name = j["playerName"];
  if (name.is_null())
    d.playerName.reset();
  else if (name.is_string())
    d.playerName = name.get<std::string>();
  else
    return std::nullopt;
  if (!j["dailyMissions"].is_string()) return std::nullopt;
  d.dailyMissions = j["dailyMissions"].get<std::string>();
  if (!readBool(j, "music", d.music) || !readBool(j, "sound", d.sound) ||
      !readBool(j, "notifications", d.notifications) || !readBool(j, "zoomSlider", d.zoomSlider) ||
      !readInt32(j, "graphicSetings", d.graphicSetings) ||
      !readInt32(j, "gameDifficulty", d.gameDifficulty) || !readInt32(j, "sensitivity", d.sensitivity))
    return std::nullopt;
  return d;
}

}  // namespace dataFileFormat
