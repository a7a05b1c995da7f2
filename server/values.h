#pragma once
// Parsing and checking of the texts that travel in request fields: numbers, flags, part numbers,
// date-times, item names and display names. Every check is strict and returns "absent" rather than
// guessing, because a value the game cannot read back would trap the player on the next start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Splits at every occurrence of sep; "" gives one empty field, "$" gives two.
std::vector<std::string_view> splitFields(std::string_view text, char sep = '$');

// ^-?[0-9]{1,10}$ within the 32-bit range; leading zeros tolerated, no "+" or blanks.
std::optional<std::int32_t> parseInt32(std::string_view text);

// Exactly "1" or "0".
std::optional<bool> parseFlag(std::string_view text);

// A part number in a rifle form: "NULL" or 0 mean none (returned as 0); any other 32-bit
// integer is returned as is. Absent when the text is malformed.
std::optional<std::int32_t> parsePartRef(std::string_view text);

// The empty text, or the en-US general form M/d/yyyy h:mm:ss AM|PM of a real calendar date.
// No-break spaces (U+00A0, U+202F) count as ASCII spaces for the check only.
bool isDateText(std::string_view text);

// Strict UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view text);
std::size_t codePointCount(std::string_view utf8);

// Catalogue item names: 1-64 code points with no "$", ";" or control characters.
bool isItemName(std::string_view text);
// Bonus names: the same rules, but 0-64 code points.
bool isBonusName(std::string_view text);

// Names that other players see travel inside "$" and ";" framed rows, so they are made safe:
// "$" and ";" become "_", C0/C1 controls and DEL are removed, blanks are trimmed, the result is
// cut to 32 code points, and an empty result becomes "Player".
std::string sanitizeDisplayName(std::string_view text);

// ASCII lower case, used for case-insensitive name search.
std::string foldName(std::string_view text);

// A LIKE pattern matching text as a substring (or prefix) with "!" as the escape character.
std::string likeContains(std::string_view folded);
std::string likePrefix(std::string_view folded);

// Guest login names: "gh" followed by digits, every number the guest counter can produce (0 to the
// 64-bit maximum). Returns the number.
std::optional<std::int64_t> guestNumber(std::string_view text);
// "gh" followed by digits, whether or not the number is in that range.
bool hasGuestShape(std::string_view text);

// Blanks (space, tab) trimmed at both ends.
std::string_view trimBlanks(std::string_view text);

// Game level from experience points: the smallest L >= 1 with xp <= 150 * 2^L; 1 for xp <= 0.
int levelFromXp(std::int64_t xp);

}  // namespace server
