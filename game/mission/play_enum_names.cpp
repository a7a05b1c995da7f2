/*
 * Gives the name table of an enumeration, chosen by overload from the argument's type; the value
 * passed is ignored.
 */
#include "game/mission/play_enum_names.h"

#include <array>

namespace {
// The tables are constants with static lifetime, so the returned spans stay valid for the whole
// program.
constexpr std::array<std::string_view, 6> kBulletNames = {
    "normal", "armorPiercing",           "incendiary",
    "tracer", "armorPiercingIncendiary", "armorPiercingIncendiaryTracer"};
constexpr std::array<std::string_view, 4> kGraphics = {"VeryLow", "Low", "Midium", "Heigh"};
constexpr std::array<std::string_view, 3> kDifficulties = {"Easy", "Normal", "Hard"};
}  // namespace

std::span<const std::string_view> enumNames(sameInfo::bullet) { return kBulletNames; }
std::span<const std::string_view> enumNames(GameSettings::graphicSet) { return kGraphics; }
std::span<const std::string_view> enumNames(GameSettings::gameDiffic) { return kDifficulties; }
