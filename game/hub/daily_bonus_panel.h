#pragma once
// What the hub's daily check calls on the daily bonus window it makes: found on the window's root
// by this interface, so the hub does not depend on the rewards module. A window without one is
// shown as it is and closed by its "BackButtonDailyBonus" without a payment.

#include <cstdint>

class MainGameRuner;

class DailyBonusPanel {
 public:
  virtual ~DailyBonusPanel() = default;
  // Loads the day definitions; how many there are.
  virtual std::int32_t SetDayliBonusInstanteAndReturnCount() = 0;
  // The cards of streak day `day`; closing the window pays the day's bonus through the hub.
  virtual void ShowDayliBonuses(std::int32_t day, MainGameRuner& runner) = 0;
};
