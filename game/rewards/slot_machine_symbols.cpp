/*
 * Works out what a line of three symbols pays: payingSymbol settles the winning symbol, rewardOf
 * looks up its multiple and linePay multiplies that by the bet.
 */
#include "game/rewards/slot_machine_symbols.h"

namespace {
// In the enum's order, from bar at 0 to zvon at 8.
constexpr std::string_view kNames[] = {"bar",      "cespla",    "cesna", "jabuk", "limona",
                                       "lubenica", "pomaranca", "sedem", "zvon"};
}  // namespace

std::span<const std::string_view> enumNames(SlotMAchineRowInfo::name) { return kNames; }

namespace slotLines {

std::optional<Symbol> payingSymbol(Symbol a, Symbol b, Symbol c) {
  std::optional<Symbol> other;
  // bar, sedem, bar leaves sedem as the winner; sedem, bar, zvon loses at the zvon; three bars
  // leave `other` empty and pay as bar.
  for (Symbol s : {a, b, c}) {
    if (s == Symbol::bar) continue;
    if (other && *other != s) return std::nullopt;
    other = s;
  }
  return other ? *other : Symbol::bar;
}

std::int32_t rewardOf(const std::vector<SlotMAchineRewards>& awards, Symbol s) {
  std::int32_t reward = 0;
  for (const SlotMAchineRewards& row : awards)
    if (row.imageName == s) reward = row.reward;
  return reward;
}

std::int32_t linePay(const std::vector<SlotMAchineRewards>& awards, Symbol a, Symbol b, Symbol c,
                     std::int32_t bet) {
  std::optional<Symbol> s = payingSymbol(a, b, c);
  return s ? rewardOf(awards, *s) * bet : 0;
}

}  // namespace slotLines
