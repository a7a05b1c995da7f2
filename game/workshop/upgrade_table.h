#pragma once
// A station's upgrade table as the bench carries it in the scene: row n (from 1) is the upgrade
// from level n to n + 1, priced in money or gold, taking TimeInSec seconds.

#include <cstdint>
#include <vector>

#include "game/workshop/stations.h"
#include "platform/scene/fields.h"

struct UpgradeRow {
  std::int32_t PriceMoney = 0;
  std::int32_t PriceGold = 0;
  std::int32_t TimeInSec = 0;
  void visitFields(plat::FieldVisitor& v) {
    v("PriceMoney", PriceMoney)("PriceGold", PriceGold)("TimeInSec", TimeInSec);
  }
};

// Row level - 1, or the last row when that index is outside the table; a zero row for an empty
// table.
UpgradeTimeAndPrice GetUpgradeTime(const std::vector<UpgradeRow>& upgradeTimeAndprice, std::int32_t level);
