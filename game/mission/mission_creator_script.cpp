#include "game/mission/mission_creator_script.h"

#include "game/mission/offer_combinations.h"
#include "platform/core/random.h"

using K = MissionInfo::missions;

namespace {

// Steps 3 to 7 of an offer: counts, kinds with their parameters, day or night.
MisionInfoSc drawLiteralCandidate(int index) {
  MisionInfoSc offer;
  offer.ID = index;
  int c = plat::Random::range(1, 3);
  int s = plat::Random::range(0, 1);
  if (c == 3) s = 0;
  offer.mainMissionCount = c;
  bool taken[MissionInfo::missionsToSelectCount] = {false, false, false};
  for (int k = 0; k < c; ++k) {
    int kind;
    do kind = plat::Random::rangeExclusive(0, MissionInfo::missionsToSelectCount);
    while (taken[kind]);
    taken[kind] = true;
    offer.missions.push_back(MissionInfo().createMission(K(kind)));
  }
  bool killTargetTaken = taken[int(K::killTarget)];
  if (s == 1) {
    int kind;
    do
      kind = plat::Random::rangeExclusive(MissionInfo::missionsToSelectCount,
                                          MissionInfo::subMissionsToSelectCount);
    while (K(kind) == K::targetAtLast && !killTargetTaken);
    offer.missions.push_back(MissionInfo().createMission(K(kind)));
  }
  offer.DayOrNight = plat::Random::range(0, 9) < 6;
  return offer;
}

// The same steps for a combination drawn from its band's distribution: only the parameters that
// do not change the difficulty are left to draw.
MisionInfoSc drawFastCandidate(int index) {
  const OfferCombination& combo = OfferCombinations::instance().draw(OfferCombinations::bandOf(index));
  MisionInfoSc offer;
  offer.ID = index;
  offer.mainMissionCount = combo.mainCount;
  auto add = [&](K kind) {
    MissionInfo m;
    if (kind == K::getXPoints) {
      m.missinonsInfo = kind;
      int tens =
          combo.xpBucket == 14 ? 140 : plat::Random::range(combo.xpBucket * 10, combo.xpBucket * 10 + 9);
      m.pointsToGet = 10 * tens;
    } else {
      m.createMission(kind);
    }
    offer.missions.push_back(m);
  };
  for (int k = 0; k < combo.mainCount; ++k) add(combo.mains[std::size_t(k)]);
  if (combo.hasSub) add(combo.sub);
  offer.DayOrNight = !combo.night;
  return offer;
}

// Step 9: the parts of an accepted offer.
void finishOffer(MisionInfoSc& offer, const MissionTextures& images) {
  missionAwardAndXp award = offer.GetMissionAward();
  offer.BodyGuardsOnMap = plat::Random::range(6, 14);
  offer.money = award.award;
  offer.getXp = award.xp;
  offer.getMissionImageMapDayNight(images);
  offer.GetTitle();
  offer.GetMissionImage(images);
}

}  // namespace

int MissionCreatorScript::bandDificulty(const MisionInfoSc& offer) {
  return offer.GetMissionAward().dificulty + (offer.DayOrNight ? 0 : 2);
}

MisionInfoSc MissionCreatorScript::drawOffer(int index, Sampler sampler, const MissionTextures& images,
                                             long* attempts) {
  int band = OfferCombinations::bandOf(index);
  long tries = 0;
  MisionInfoSc offer;
  if (sampler == Sampler::fast) {
    offer = drawFastCandidate(index);
    tries = 1;
  } else {
    // The highest band accepts a single combination with odds of about 1 in 24000, so this loop
    // runs that often on average; every band holds at least one combination, so it ends.
    do {
      offer = drawLiteralCandidate(index);
      ++tries;
    } while (!OfferCombinations::accepted(band, bandDificulty(offer)));
  }
  if (attempts) *attempts = tries;
  finishOffer(offer, images);
  return offer;
}

std::vector<MisionInfoSc> MissionCreatorScript::setMissions(int count) const {
  std::vector<MisionInfoSc> offers;
  offers.reserve(std::size_t(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) offers.push_back(drawOffer(i, sampler, missionImages));
  return offers;
}
