#pragma once
// Content names of the record enumerations that mission components declare as fields.

#include <span>
#include <string_view>

#include "game/mission/mission_info.h"
#include "game/mission/targets_names.h"
#include "game/profile/game_settings.h"
#include "game/workshop/same_info.h"

std::span<const std::string_view> enumNames(TargetsNames::name);
std::span<const std::string_view> enumNames(sameInfo::bullet);
std::span<const std::string_view> enumNames(GameSettings::graphicSet);
std::span<const std::string_view> enumNames(GameSettings::gameDiffic);
