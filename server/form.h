#pragma once
// Decoding of an application/x-www-form-urlencoded body.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct FormFields {
  std::map<std::string, std::string, std::less<>> values;
  const std::string* find(std::string_view name) const {
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
  }
};

// Splits at "&", then each pair at its first "=", turns "+" into a space and decodes %XX in names
// and values. Absent when the encoding is broken, a decoded name or value is not UTF-8, or a
// name appears twice.
std::optional<FormFields> decodeForm(std::string_view body);

// Percent-encodes every byte outside A-Z a-z 0-9 - . _ ~ (used by tests and the load generator).
std::string encodeFormValue(std::string_view value);

// True when the media type (before any ";" parameter) is application/x-www-form-urlencoded.
bool isFormContentType(std::string_view contentType);

}  // namespace server
