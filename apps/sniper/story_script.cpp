/*
 * Turns one script result into at most one message; failure is tested first, so an error with an
 * empty value is still reported.
 */
#include "story_script.h"

#include <string>

void printStoryReply(std::ostream& out, const plat::headless::ScriptDriver::Result& result,
                     std::string_view line, int lineNumber) {
  if (!result.ok) {
    out << "error: " << result.value << " (line " << lineNumber << ": " << line << ")\n";
    return;
  }
  if (result.value.empty()) return;
  // A blank line has no words, hence the check before front().
  auto words = plat::headless::ScriptDriver::splitWords(line);
  out << "  > " << (words.empty() ? std::string() : words.front()) << ": " << result.value << '\n';
}
