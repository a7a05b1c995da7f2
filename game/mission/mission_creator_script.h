#pragma once
// Generates the list of mission offers the board shows. Offer i below 240 must have a summed
// difficulty (with the night bonus) from i/10 + 2 to i/10 + 6; from 240 on every offer is taken.
//
// Two samplers give the same distribution of offers. The literal one draws whole offers and
// rejects those outside the band, as the game's rules are written; the fast one draws the offer's
// combination straight from its precomputed distribution within the band and then its free
// parameters, so each offer costs one pass whatever its band.

#include <vector>

#include "game/mission/mision_info_sc.h"

class MissionCreatorScript {
 public:
  enum class Sampler { literal, fast };
  static constexpr int missionsCount = 1000;

  // The textures of "MissionImages/", loaded once by whoever owns the generator.
  MissionTextures missionImages;
  Sampler sampler = Sampler::fast;

  // missionsCount offers, index = ID.
  std::vector<MisionInfoSc> setMissions() const { return setMissions(missionsCount); }
  std::vector<MisionInfoSc> setMissions(int count) const;

  // One accepted offer for index i. attempts, when given, receives how many offers were drawn.
  static MisionInfoSc drawOffer(int index, Sampler sampler, const MissionTextures& images,
                                long* attempts = nullptr);
  // The summed difficulty with the night bonus that the band test uses.
  static int bandDificulty(const MisionInfoSc& offer);
};
