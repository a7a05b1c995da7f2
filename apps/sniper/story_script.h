#pragma once
// Prints a script's answers so that they read as a story next to the mission report: plain "ok"
// answers are not printed, an answer with a value is printed short after its command
// ("  > objectives: open:Kill Frank Lee"), and an error names its line.

#include <ostream>
#include <string_view>

#include "platform/headless/script_driver.h"

// A reply printer for ScriptDriver::run.
void printStoryReply(std::ostream& out, const plat::headless::ScriptDriver::Result& result,
                     std::string_view line, int lineNumber);
