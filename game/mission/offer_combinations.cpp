/*
 * Lists every combination of main kinds, extra kind, points bucket and night with its exact
 * probability, then draws from that list by difficulty band. The constructor does all the work: it
 * first fills all_, then gives each band the indexes it accepts and their running weight totals.
 * members_ and cumulative_ run in parallel, so a position found in one is valid in the other. draw
 * needs a single random number and a binary search, and the table does not change once built.
 */
#include "game/mission/offer_combinations.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/core/random.h"

using K = MissionInfo::missions;

namespace {

// Probability as numerator / denominator, built factor by factor.
struct Chance {
  // Kept as whole numbers so that the later conversion to a weight can be checked for exactness.
  std::int64_t num = 1, den = 1;
  Chance& times(std::int64_t n, std::int64_t d) {
    num *= n;
    den *= d;
    return *this;
  }
};

// The points kind takes its difficulty from the bucket, because a fresh MissionInfo has
// pointsToGet 0 and would give 0.
int kindDificulty(K kind, int xpBucket) {
  if (kind == K::getXPoints) return xpBucket;
  MissionInfo m;
  m.missinonsInfo = kind;
  return m.GetMissionAward().dificulty;
}

}  // namespace

OfferCombinations::OfferCombinations() {
  const K mainKinds[] = {K::killTarget, K::killAllBodyGuards, K::getXPoints};
  const K subKinds[] = {K::kilInTime, K::BodyGuardHeadShot, K::BodyGuardNoHeadShot, K::targetAtLast,
                        K::killInBullets};
  // Ordered tuples of distinct main kinds: drawing with redraws until a new kind comes up makes
  // every ordering of every choice equally likely.
  for (int c = 1; c <= 3; ++c) {
    // next_permutation visits all six orders only when it starts from the sorted one.
    std::array<int, 3> order{0, 1, 2};
    std::vector<std::array<K, 3>> tuples;
    do {
      // Slots from c on stay at value 0, which is killTarget, so every search of a tuple must stop
      // at c. For c = 1 the six orders share three first kinds, and the prefix comparison keeps
      // three tuples.
      std::array<K, 3> t{};
      for (int k = 0; k < c; ++k) t[std::size_t(k)] = mainKinds[order[std::size_t(k)]];
      if (std::find_if(tuples.begin(), tuples.end(), [&](const auto& u) {
            return std::equal(u.begin(), u.begin() + c, t.begin());
          }) == tuples.end())
        tuples.push_back(t);
    } while (std::next_permutation(order.begin(), order.end()));

    for (const auto& tuple : tuples) {
      bool hasKill = std::find(tuple.begin(), tuple.begin() + c, K::killTarget) != tuple.begin() + c;
      bool hasXp = std::find(tuple.begin(), tuple.begin() + c, K::getXPoints) != tuple.begin() + c;
      std::vector<std::pair<bool, K>> subs;  // (has a sub, its kind)
      // The entry without an extra kind; its kilInTime is only a filler that hasSub = false tells
      // readers to ignore.
      subs.push_back({false, K::kilInTime});
      if (c < 3)
        for (K s : subKinds)
          if (s != K::targetAtLast || hasKill) subs.push_back({true, s});
      // targetAtLast needs a killTarget among the mains, so without one only four extra kinds
      // remain.
      int allowedSubs = hasKill ? 5 : 4;

      for (const auto& [hasSub, sub] : subs) {
        // Without getXPoints the loop runs once with bucket 0. With it, buckets 1 to 13 hold ten
        // values each and bucket 14 only 1400, which makes 131.
        for (int bucket = hasXp ? 1 : 0; bucket <= (hasXp ? 14 : 0); ++bucket) {
          for (bool night : {false, true}) {
            Chance p;
            p.times(1, 3);                                   // main count
            if (c < 3) p.times(1, 2);                        // sub count (forced to 0 with three mains)
            p.times(1, std::int64_t(tuples.size()));         // the ordered tuple
            if (hasSub) p.times(1, allowedSubs);             // the sub kind after its redraws
            if (hasXp) p.times(bucket == 14 ? 1 : 10, 131);  // 131 values of pointsToGet / 10
            p.times(night ? 4 : 6, 10);                      // day when (0 to 9) < 6

            OfferCombination combo;
            combo.mainCount = c;
            combo.mains = tuple;
            combo.hasSub = hasSub;
            combo.sub = sub;
            combo.xpBucket = hasXp ? bucket : 0;
            combo.night = night;
            // Night adds 2. killTarget, getXPoints in bucket 7 and killInBullets at night give 2 +
            // 2 + 7 + 4 = 15.
            int d = night ? 2 : 0;
            for (int k = 0; k < c; ++k) d += kindDificulty(tuple[std::size_t(k)], bucket);
            if (hasSub) d += kindDificulty(sub, bucket);
            combo.dificulty = d;
            // The division below must leave no remainder, or the weights would no longer be exact.
            // killTarget alone by day has the chance 6/180, which gives 943200 * 6 / 180 = 31440.
            if (kWeightScale * p.num % p.den != 0) throw std::logic_error("offer weight scale too coarse");
            combo.weight = kWeightScale * p.num / p.den;
            all_.push_back(combo);
          }
        }
      }
    }
  }

  for (int band = 0; band < kBandCount; ++band) {
    std::int64_t total = 0;
    for (int i = 0; i < int(all_.size()); ++i) {
      if (!accepted(band, all_[std::size_t(i)].dificulty)) continue;
      total += all_[std::size_t(i)].weight;
      members_[std::size_t(band)].push_back(i);
      cumulative_[std::size_t(band)].push_back(total);
    }
    // Guarantees that draw finds a last total to read in every band.
    if (total == 0) throw std::logic_error("an offer band accepts no combination");
  }
}

const OfferCombinations& OfferCombinations::instance() {
  static const OfferCombinations table;
  return table;
}

// band must be 0 to kBandCount - 1, as bandOf gives for indexes from 0 up; it is not checked here.
const OfferCombination& OfferCombinations::draw(int band) const {
  const auto& cum = cumulative_[std::size_t(band)];
  // Totals stay below kWeightScale, well inside the int range of the random source.
  std::int64_t r = plat::Random::range(0, int(cum.back() - 1));
  // Finds the first total above r, so each entry is hit as often as its weight. With totals 30 and
  // 40, r = 29 picks the first and r = 30 the second.
  auto at = std::upper_bound(cum.begin(), cum.end(), r) - cum.begin();
  return all_[std::size_t(members_[std::size_t(band)][std::size_t(at)])];
}
