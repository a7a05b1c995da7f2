#pragma once
// Reads the "$"-separated fields of a payload with the value rules, remembering the first field
// that breaks them so the whole request can be refused with that field's number in the log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/values.h"

namespace server {

class FieldReader {
 public:
  explicit FieldReader(std::string_view payload) : fields_(splitFields(payload)) {}

  std::size_t count() const { return fields_.size(); }
  bool ok() const { return !bad_; }
  // "field N malformed" for the log.
  std::string problem() const {
    return bad_ ? "field " + std::to_string(*bad_) + " malformed" : std::string();
  }

  std::int32_t int32(std::size_t i) { return check(i, parseInt32(at(i))).value_or(0); }
  std::int32_t intIn(std::size_t i, std::int32_t lo, std::int32_t hi) {
    auto v = parseInt32(at(i));
    if (v && (*v < lo || *v > hi)) v.reset();
    return check(i, v).value_or(0);
  }
  int flag(std::size_t i) { return check(i, parseFlag(at(i))).value_or(false) ? 1 : 0; }
  std::int32_t partRef(std::size_t i) { return check(i, parsePartRef(at(i))).value_or(0); }
  std::string date(std::size_t i) { return text(i, isDateText(at(i))); }
  std::string itemName(std::size_t i) { return text(i, isItemName(at(i))); }
  std::string bonusName(std::size_t i) { return text(i, isBonusName(at(i))); }
  // A field with no rule of its own (keys); taken as is.
  std::string raw(std::size_t i) { return std::string(at(i)); }

 private:
  std::string_view at(std::size_t i) const { return i < fields_.size() ? fields_[i] : std::string_view(); }
  template <class T>
  std::optional<T> check(std::size_t i, std::optional<T> v) {
    if (!v && !bad_) bad_ = i;
    return v;
  }
  std::string text(std::size_t i, bool valid) {
    if (!valid && !bad_) bad_ = i;
    return valid ? std::string(at(i)) : std::string();
  }

  std::vector<std::string_view> fields_;
  std::optional<std::size_t> bad_;
};

}  // namespace server
