#pragma once
// Script commands and fields that let a script see what the player sees: objects' places and
// turns, components' enabled state, animators' states and parameters, what sounded, and whether an
// object holds still.

#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/script_driver.h"

namespace plat::headless {

// The fields every object or component has beside its declared ones: `Transform` position,
// rotation, localPosition, localRotation, localScale; `enabled` of any component; an `Animator`'s
// `state` and its parameters by name. nullopt when (type, field) is none of these; `value` set
// means write it.
std::optional<ScriptDriver::Result> builtInField(GameObject& object, std::string_view type,
                                                 std::string_view field, const std::string* value);

// wait-still PATH [SECONDS] and sounds.
void addInspectCommands(ScriptDriver& driver, EngineLoop& engine);

}  // namespace plat::headless
