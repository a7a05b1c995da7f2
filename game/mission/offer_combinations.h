#pragma once
// The distribution of offer combinations that the generator's draws produce, worked out exactly so
// that an offer of a difficulty band can be drawn in one go instead of by rejection.
//
// A combination is everything that decides an offer's difficulty: the main kinds in their drawn
// order, the extra kind (if any), the getXPoints bucket (pointsToGet / 100, 1 to 14) and night.
// The remaining parameters (target name, time limit, bullet limit, the points within their bucket)
// are drawn independently of the difficulty and so keep their uniform draws.

#include <array>
#include <cstdint>
#include <vector>

#include "game/mission/mission_info.h"

struct OfferCombination {
  int mainCount = 0;
  std::array<MissionInfo::missions, 3> mains{};
  bool hasSub = false;
  MissionInfo::missions sub = MissionInfo::missions::kilInTime;
  int xpBucket = 0;  // 0 when getXPoints is not among the mains
  bool night = false;
  int dificulty = 0;  // summed, with the night bonus
  // Probability under the generator's draws, as a multiple of 1 / kWeightScale.
  std::int64_t weight = 0;
};

class OfferCombinations {
 public:
  // Every probability of a combination is a whole multiple of 1 / kWeightScale.
  static constexpr std::int64_t kWeightScale = 3 * 2 * 6 * 20 * 131 * 10;
  // Bands 0 to 23 cover offer indexes 0 to 239; band 24 accepts every combination.
  static constexpr int kBandCount = 25;

  static const OfferCombinations& instance();

  const std::vector<OfferCombination>& all() const { return all_; }
  // The band of an offer index: i / 10 below 240, the open band from there on.
  static int bandOf(int index) { return index < 240 ? index / 10 : kBandCount - 1; }
  static bool accepted(int band, int dificulty) {
    return band == kBandCount - 1 || (band + 2 <= dificulty && dificulty <= band + 6);
  }
  // The combinations a band accepts, in enumeration order, with their running weight totals.
  const std::vector<int>& members(int band) const { return members_[std::size_t(band)]; }
  const std::vector<std::int64_t>& cumulative(int band) const { return cumulative_[std::size_t(band)]; }
  // Draws a combination of the band from its conditional distribution (one uniform draw).
  const OfferCombination& draw(int band) const;

 private:
  OfferCombinations();
  std::vector<OfferCombination> all_;
  std::array<std::vector<int>, kBandCount> members_;
  std::array<std::vector<std::int64_t>, kBandCount> cumulative_;
};
