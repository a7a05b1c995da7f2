#pragma once
// `sniper schema`: every registered component type with the fields its visitFields declares, one
// type a line and one field a line below it ("  name: kind"), so content authors and the content
// generator can see what a file may say. Records nest their fields one step further in.

#include <iosfwd>

#include "platform/scene/registry.h"

void printSchema(const plat::ComponentRegistry& registry, std::ostream& out);
