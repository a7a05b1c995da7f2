#pragma once
// The graphics quality level of the current world. Any number is accepted: the level used is the
// number clamped to the known levels (below 0 gives the first, past the end the last), and the
// number is remembered as given.

#include <span>
#include <string>
#include <vector>

namespace plat::Quality {

int level();     // the level in use, 0 .. count() - 1
int rawLevel();  // the number last given to setLevel
void setLevel(int index);
int count();
std::span<const std::string> names();
const std::string& levelName();
// Replaces the known levels (from content); the remembered number is clamped again. At least one.
void setNames(std::vector<std::string> names);

}  // namespace plat::Quality
