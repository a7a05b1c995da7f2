/*
 * Adds the offer's money and the map's bonus, then half of that sum when the reward bonus was
 * bought; experience is worked out separately.
 */
#include "game/mission/mission_rewards.h"

namespace missionRewards {

std::int32_t baseMoney(std::int32_t offerMoney, std::int32_t bonus) { return offerMoney + bonus; }

std::int32_t bonusShare(std::int32_t money) { return money / 2; }

std::int32_t wonMoney(std::int32_t offerMoney, std::int32_t bonus, bool bonusBuyed) {
  std::int32_t m = baseMoney(offerMoney, bonus);
  // The half is cut to whole money: 500 plus 101 makes 601, the share is 300 and the total 901.
  return bonusBuyed ? m + bonusShare(m) : m;
}

std::int64_t wonXp(std::int64_t offerXp, bool bonusBuyed) {
  return bonusBuyed ? offerXp + offerXp / 2 : offerXp;
}

}  // namespace missionRewards
