#pragma once
// Content names of the record enumerations that mission components declare as fields (the
// people's names and roles are named beside their enumerations).

#include <span>
#include <string_view>

#include "game/mission/mission_info.h"
#include "game/profile/game_settings.h"
#include "game/targets/ports/targets_names.h"
#include "game/workshop/same_info.h"

std::span<const std::string_view> enumNames(sameInfo::bullet);
std::span<const std::string_view> enumNames(GameSettings::graphicSet);
std::span<const std::string_view> enumNames(GameSettings::gameDiffic);
