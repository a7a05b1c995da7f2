/*
 * Looks up the cost and duration of a station's next upgrade: level 1 reads index 0, while level 0
 * gives index -1 and so the last row.
 */
#include "game/workshop/upgrade_table.h"

UpgradeTimeAndPrice GetUpgradeTime(const std::vector<UpgradeRow>& upgradeTimeAndprice, std::int32_t level) {
  UpgradeTimeAndPrice out;
  if (upgradeTimeAndprice.empty()) return out;
  // Widened to 64 bits first, so subtracting 1 cannot overflow at the lowest level value.
  std::int64_t index = std::int64_t(level) - 1;
  const UpgradeRow& row = index >= 0 && index < std::int64_t(upgradeTimeAndprice.size())
                              ? upgradeTimeAndprice[std::size_t(index)]
                              : upgradeTimeAndprice.back();
  out.PriceMoney = row.PriceMoney;
  out.PriceGold = row.PriceGold;
  out.TimeInSec = row.TimeInSec;
  return out;
}
