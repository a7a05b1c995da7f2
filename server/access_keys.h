#pragma once
// The set of access keys the game's builds carry. More than one key lets a new key roll out while
// older builds still send the previous one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class AccessKeys {
 public:
  // Every key must be 64 printable ASCII characters; absent (with the reason) otherwise.
  static std::optional<AccessKeys> fromList(std::vector<std::string> keys, std::string* reason);
  // One key per non-empty line of the file.
  static std::optional<AccessKeys> fromFile(const std::string& path, std::string* reason);

  // Compares against every key in time that does not depend on where or whether the text differs.
  bool accepts(std::string_view submitted) const;

  // A fresh key from the URL-safe alphabet (A-Z a-z 0-9 - . _ ~), so no form encoder can mangle it.
  static std::string generate();

 private:
  std::vector<std::string> keys_;
};

inline constexpr std::size_t kAccessKeyLength = 64;

}  // namespace server
