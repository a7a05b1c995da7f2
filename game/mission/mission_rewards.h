#pragma once
// The reward arithmetic of a won run: the money (offer money plus the map's bonus, and half of
// that again with the bought reward bonus) and the experience points (raised by half, rounded
// toward zero, with the bonus).

#include <cstdint>

namespace missionRewards {

// Money before the bought bonus: the offer's money plus the map's bonus.
std::int32_t baseMoney(std::int32_t offerMoney, std::int32_t bonus);
// The bought bonus's share of the money: half, in whole money.
std::int32_t bonusShare(std::int32_t money);
// Money carried home.
std::int32_t wonMoney(std::int32_t offerMoney, std::int32_t bonus, bool bonusBuyed);
// Experience points carried home.
std::int64_t wonXp(std::int64_t offerXp, bool bonusBuyed);

}  // namespace missionRewards
