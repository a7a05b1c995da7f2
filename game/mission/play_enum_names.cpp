#include "game/mission/play_enum_names.h"

#include <array>

#include "game/mission/target_stat.h"

namespace {
constexpr std::array<std::string_view, 6> kTargetNames = {"none",      "Sergej_Dolivio", "Frank_Lee",
                                                          "Bob_Usoru", "Isamu_Shiu",     "Men_with_suitcase"};
constexpr std::array<std::string_view, 6> kBulletNames = {
    "normal", "armorPiercing",           "incendiary",
    "tracer", "armorPiercingIncendiary", "armorPiercingIncendiaryTracer"};
constexpr std::array<std::string_view, 3> kRoles = {"civilian", "target", "bodyguard"};
constexpr std::array<std::string_view, 4> kGraphics = {"VeryLow", "Low", "Midium", "Heigh"};
constexpr std::array<std::string_view, 3> kDifficulties = {"Easy", "Normal", "Hard"};
}  // namespace

std::span<const std::string_view> enumNames(TargetsNames::name) { return kTargetNames; }
std::span<const std::string_view> enumNames(sameInfo::bullet) { return kBulletNames; }
std::span<const std::string_view> enumNames(targetStat::targetPosition) { return kRoles; }
std::span<const std::string_view> enumNames(GameSettings::graphicSet) { return kGraphics; }
std::span<const std::string_view> enumNames(GameSettings::gameDiffic) { return kDifficulties; }
