/*
 * Loads, checks and compares the access keys, and makes new ones. fromFile only splits lines and
 * hands them to fromList, which checks the length and characters of each key and is the one place
 * that fills keys_. accepts relies on that check when it reads 64 characters of every key.
 */
#include "server/access_keys.h"

#include <sys/random.h>

#include <fstream>
#include <stdexcept>

namespace server {

std::optional<AccessKeys> AccessKeys::fromList(std::vector<std::string> keys, std::string* reason) {
  if (keys.empty()) {
    *reason = "no access key configured";
    return std::nullopt;
  }
  // One bad key refuses the whole list, so a typing mistake shows up at loading.
  for (const std::string& key : keys) {
    bool printable = true;
    for (char c : key) printable = printable && c >= 0x20 && c <= 0x7E;
    if (key.size() != kAccessKeyLength || !printable) {
      *reason = "an access key is not 64 printable ASCII characters";
      return std::nullopt;
    }
  }
  AccessKeys out;
  out.keys_ = std::move(keys);
  return out;
}

std::optional<AccessKeys> AccessKeys::fromFile(const std::string& path, std::string* reason) {
  std::ifstream in(path);
  if (!in) {
    *reason = "cannot read key file " + path;
    return std::nullopt;
  }
  std::vector<std::string> keys;
  std::string line;
  while (std::getline(in, line)) {
    // Files with CRLF line ends leave a carriage return, which would make the key 65 characters
    // long.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) keys.push_back(line);
  }
  return fromList(std::move(keys), reason);
}

bool AccessKeys::accepts(std::string_view submitted) const {
  // Always walks every key and all 64 positions; a length mismatch only flips the result.
  unsigned anyMatch = 0;
  for (const std::string& key : keys_) {
    unsigned diff = submitted.size() == key.size() ? 0u : 1u;
    for (std::size_t i = 0; i < kAccessKeyLength; ++i) {
      // Past the end of a short text a zero stands in, which keeps the read in bounds and the loop
      // at full length.
      unsigned char a = i < submitted.size() ? static_cast<unsigned char>(submitted[i]) : 0;
      diff |= a ^ static_cast<unsigned char>(key[i]);
    }
    anyMatch |= (diff == 0) ? 1u : 0u;
  }
  return anyMatch != 0;
}

std::string AccessKeys::generate() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  static_assert(sizeof(kAlphabet) - 1 == 66);
  std::string key;
  // Runs until the length is reached, since bytes from 198 up add nothing: 197 gives index 65, the
  // "~", while 200 is drawn again.
  while (key.size() < kAccessKeyLength) {
    unsigned char byte = 0;
    if (getrandom(&byte, 1, 0) != 1) throw std::runtime_error("no randomness available");
    // 66 symbols: take bytes below 198 (3 * 66) so every symbol is equally likely.
    if (byte < 198) key += kAlphabet[byte % 66];
  }
  return key;
}

}  // namespace server
