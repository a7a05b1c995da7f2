#pragma once
// A text from the server or a file that does not have the shape its reader expects (a number field
// that is not a decimal number, a date-time that does not parse). Readers throw it; the caller's
// failure path decides what happens next.

#include <stdexcept>
#include <string>

class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};
