// The line rule with "bar" wild, and the pay of a line from the shipped pay table.

#include "game/rewards/slot_machine_symbols.h"

#include <gtest/gtest.h>

using S = SlotMAchineRowInfo::name;

namespace {

std::vector<SlotMAchineRewards> shippedPayTable() {
  return {{40, S::bar},  {20, S::sedem}, {12, S::zvon}, {8, S::lubenica}, {6, S::pomaranca},
          {4, S::cesna}, {3, S::cespla}, {2, S::jabuk}, {1, S::limona}};
}

struct LineCase {
  S a, b, c;
  std::int32_t bet;
  std::int32_t pay;  // -1: the line loses
};

}  // namespace

TEST(SlotLines, EverySymbolThreeInARowPaysItsMultipleOfTheBet) {
  const std::vector<SlotMAchineRewards> table = shippedPayTable();
  for (const SlotMAchineRewards& row : table) {
    EXPECT_EQ(slotLines::payingSymbol(row.imageName, row.imageName, row.imageName), row.imageName);
    EXPECT_EQ(slotLines::linePay(table, row.imageName, row.imageName, row.imageName, 3), row.reward * 3)
        << enumNames(S{})[std::size_t(row.imageName)];
  }
}

TEST(SlotLines, BarIsWildAndTwoOrThreeBarsAlwaysWin) {
  const std::vector<SlotMAchineRewards> table = shippedPayTable();
  const LineCase cases[] = {
      {S::bar, S::bar, S::sedem, 1, 20},       // two bars pay the other symbol
      {S::limona, S::bar, S::bar, 2, 2},       // wherever they stand
      {S::bar, S::zvon, S::bar, 1, 12},        //
      {S::bar, S::bar, S::bar, 1, 40},         // three bars pay bar
      {S::jabuk, S::bar, S::jabuk, 1, 2},      // one bar and two equal others
      {S::bar, S::cespla, S::cespla, 10, 30},  //
      {S::jabuk, S::limona, S::bar, 1, -1},    // one bar and two different others lose
      {S::jabuk, S::limona, S::jabuk, 1, -1},  // no bar, not all the same
      {S::sedem, S::sedem, S::zvon, 1, -1},    //
      {S::lubenica, S::lubenica, S::lubenica, 5, 40},
  };
  for (const LineCase& c : cases) {
    std::optional<S> s = slotLines::payingSymbol(c.a, c.b, c.c);
    EXPECT_EQ(s.has_value(), c.pay >= 0) << int(c.a) << " " << int(c.b) << " " << int(c.c);
    EXPECT_EQ(slotLines::linePay(table, c.a, c.b, c.c, c.bet), std::max(c.pay, 0))
        << int(c.a) << " " << int(c.b) << " " << int(c.c);
  }
}

TEST(SlotLines, TheLastRowOfASymbolCountsAndASymbolWithoutARowPaysNothing) {
  std::vector<SlotMAchineRewards> table{{5, S::zvon}, {7, S::zvon}};
  EXPECT_EQ(slotLines::rewardOf(table, S::zvon), 7);
  EXPECT_EQ(slotLines::rewardOf(table, S::bar), 0);
  EXPECT_TRUE(slotLines::payingSymbol(S::bar, S::bar, S::bar));
  EXPECT_EQ(slotLines::linePay(table, S::bar, S::bar, S::bar, 4), 0) << "wins, but pays 0";
}
