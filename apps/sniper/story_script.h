#pragma once
// Runs a script so that its output reads as a story next to the mission report: plain "ok"
// answers are not printed, an answer with a value is printed short after its command
// ("  > objectives: open:Kill Frank Lee"), and an error names its line and stops the script.

#include <istream>
#include <ostream>

#include "platform/headless/script_driver.h"

// The process exit code: 0, or 1 after an error.
int runStoryScript(plat::headless::ScriptDriver& driver, std::istream& in, std::ostream& out);
