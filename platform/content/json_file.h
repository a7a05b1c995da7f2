#pragma once
// Strict JSON for content files: no comments, no trailing commas, no repeated keys. Syntax errors
// become ContentErrors that give the line and column.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace plat {

// Keys keep their document order, so errors about several keys name the first one written.
using Json = nlohmann::ordered_json;

// Objects and arrays nested deeper than this are a content error (no scene needs more, and the
// code that walks documents and node trees is recursive).
inline constexpr int kMaxJsonDepth = 256;

// `file` is the name errors use.
Json parseContentJson(std::string_view text, const std::string& file);
Json readContentJson(const std::filesystem::path& path, const std::string& file);

// A JSON value's kind in words, for error messages ("a string", "an array").
std::string describeJson(const Json& value);

}  // namespace plat
