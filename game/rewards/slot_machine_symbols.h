#pragma once
// The slot machine's symbols, one place on a reel strip, one row of the pay table, and the line
// rule: "bar" is wild, so a line wins when its other symbols are all the same (two or three "bar"
// always win).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/scene/fields.h"

class SlotMAchineRowInfo {
 public:
  enum class name {
    bar = 0,
    cespla = 1,
    cesna = 2,
    jabuk = 3,
    limona = 4,
    lubenica = 5,
    pomaranca = 6,
    sedem = 7,
    zvon = 8
  };

  float yPos = 0;  // the reel's local height at which this symbol is in the middle row
  name imageName = name::bar;

  void visitFields(plat::FieldVisitor& v) { v("yPos", yPos)("imageName", imageName); }
};
std::span<const std::string_view> enumNames(SlotMAchineRowInfo::name);

class SlotMAchineRewards {
 public:
  using name = SlotMAchineRowInfo::name;

  std::int32_t reward = 0;  // multiple of the bet
  name imageName = name::bar;

  void visitFields(plat::FieldVisitor& v) { v("reward", reward)("imageName", imageName); }
};

namespace slotLines {

using Symbol = SlotMAchineRowInfo::name;

// The five lines as the reel offsets (left, middle, right) they read: -1 the top row, 0 the middle
// row, 1 the bottom row. Top, middle, bottom, the falling and the rising diagonal.
inline constexpr std::array<std::array<int, 3>, 5> kLines{
    {{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}, {-1, 0, 1}, {1, 0, -1}}};

// The symbol a line pays, or none when it loses.
std::optional<Symbol> payingSymbol(Symbol a, Symbol b, Symbol c);
// The pay-table multiple of a symbol: the last row that carries it counts; 0 without a row.
std::int32_t rewardOf(const std::vector<SlotMAchineRewards>& awards, Symbol s);
// What a line pays at a bet: its symbol's multiple times the bet, 0 for a losing line.
std::int32_t linePay(const std::vector<SlotMAchineRewards>& awards, Symbol a, Symbol b, Symbol c,
                     std::int32_t bet);

}  // namespace slotLines
