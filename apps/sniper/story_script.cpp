#include "story_script.h"

#include <string>

int runStoryScript(plat::headless::ScriptDriver& driver, std::istream& in, std::ostream& out) {
  std::string line;
  int number = 0;
  while (!driver.quitRequested() && std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto result = driver.execute(line);
    if (!result) continue;
    if (!result->ok) {
      out << "error: " << result->value << " (line " << number << ": " << line << ")\n";
      out.flush();
      return 1;
    }
    if (result->value.empty()) continue;
    auto words = plat::headless::ScriptDriver::splitWords(line);
    out << "  > " << (words.empty() ? std::string() : words.front()) << ": " << result->value << '\n';
    out.flush();
  }
  return 0;
}
