#pragma once
// The vocabulary shared by the handlers and both stores: constant statement texts, bound values and
// result rows. A statement can only be built from a compile-time constant, so nothing that arrives
// in a request can ever become part of an SQL text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Sql {
 public:
  consteval Sql(const char* text) : text_(text) {}  // NOLINT: implicit on purpose, literals only
  const char* text() const { return text_; }

 private:
  const char* text_;
};

// A bound parameter: an integer (bound as 64-bit), a text, or an integer-typed NULL.
class Value {
 public:
  enum class Kind { kNull, kInt, kText };
  Value(std::int64_t v) : kind_(Kind::kInt), int_(v) {}          // NOLINT
  Value(int v) : kind_(Kind::kInt), int_(v) {}                   // NOLINT
  Value(std::string_view v) : kind_(Kind::kText), text_(v) {}    // NOLINT
  Value(const std::string& v) : kind_(Kind::kText), text_(v) {}  // NOLINT
  Value(const char* v) : kind_(Kind::kText), text_(v) {}         // NOLINT
  static Value null() { return Value(); }
  // 0 stands for "no row" in the protocol; it is stored as NULL.
  static Value idOrNull(std::int64_t id) { return id == 0 ? null() : Value(id); }

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return int_; }
  const std::string& text() const { return text_; }

 private:
  Value() = default;
  Kind kind_ = Kind::kNull;
  std::int64_t int_ = 0;
  std::string text_;
};

// One result row; every cell is held as its text (integers in decimal), NULL as absent.
class Row {
 public:
  std::vector<std::optional<std::string>> cells;

  bool isNull(std::size_t i) const { return !cells.at(i).has_value(); }
  // The text of a cell, "" for NULL.
  std::string text(std::size_t i) const { return cells.at(i).value_or(std::string()); }
  // The integer of a cell; throws StoreError when the cell is not an integer.
  std::int64_t integer(std::size_t i) const;
};

}  // namespace server
