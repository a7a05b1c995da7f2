#pragma once
// The field grammar of every "$"-joined text the game sends and reads: plain decimal integers,
// booleans as "1"/"0" (true only for exactly "1"), and text fields that can never contain a
// separator.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace textFields {

inline constexpr char kFieldSeparator = '$';
inline constexpr char kRowSeparator = ';';

// Splits at every separator; an empty text gives one empty field, like the server's own split.
std::vector<std::string> split(std::string_view text, char separator);

// Decimal 32-bit integer with an optional leading "-"; anything else throws FormatError.
std::int32_t parseInt32(std::string_view text);

inline bool readBool(std::string_view text) { return text == "1"; }
inline const char* boolText(bool value) { return value ? "1" : "0"; }

// A name or other free text about to go into a "$"-joined form: "$" and ";" become "_" so the text
// can never shift fields or rows.
std::string safeText(std::string_view text);

}  // namespace textFields
