#pragma once
// The scene names: an enumeration whose value names are the names scenes load and unload by.

#include <span>
#include <string_view>

namespace SceansName {

enum class sceanNameE { Mountain = 0, StartScean = 1, TreningScean = 2, MainGarage = 3, Port = 4 };

// The scene name of a value ("Mountain" for 0); empty for a number outside the list.
std::string_view sceneName(sceanNameE scene);
std::span<const std::string_view> enumNames(sceanNameE);
// The scene whose value name is exactly `name`; Mountain when none is.
sceanNameE findSceanName(std::string_view name);

}  // namespace SceansName
