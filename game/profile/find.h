#pragma once
// Name helpers for objects made from templates.

#include <string>
#include <string_view>

class find {
 public:
  // The part of name before the first "(", the whole name when it has none.
  static std::string getNameWithoutBracket(std::string_view name) {
    return std::string(name.substr(0, name.find('(')));
  }
};
