/*
 * Tests the generator of mission offers in two ways. First it draws full sets under fixed seeds
 * and checks the rules each offer must keep, such as its objectives, difficulty band, reward and
 * title. Then it compares the two samplers statistically. Offers are reduced to text keys, the
 * keys are counted, and the counts are held against each other or against the exact weights in
 * OfferCombinations with a chi-square test. The seeds are fixed, so a result is repeatable, but a
 * change in the order of random draws changes the samples.
 */
#include "game/mission/mission_creator_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/mission/offer_combinations.h"
#include "platform/core/random.h"

using K = MissionInfo::missions;
using Sampler = MissionCreatorScript::Sampler;

namespace {

// The three lowest kinds are the main objectives. Any other kind counts as a sub-objective.
bool isMain(K k) { return int(k) >= 0 && int(k) < 3; }

// Checks one offer against the rules that hold for each index. A failed ASSERT leaves only this
// function, so the caller's loop goes on to the next offer, and the trace names the index that
// failed.
void checkOffer(const MisionInfoSc& o, int index) {
  SCOPED_TRACE("offer " + std::to_string(index));
  ASSERT_EQ(o.ID, index);
  ASSERT_GE(o.missions.size(), 1u);
  ASSERT_LE(o.missions.size(), 3u);
  ASSERT_GE(o.mainMissionCount, 1);
  ASSERT_LE(o.mainMissionCount, 3);
  int mains = 0, subs = 0;
  bool kill = false, atLast = false;
  std::set<K> kinds;
  for (std::size_t k = 0; k < o.missions.size(); ++k) {
    const MissionInfo& m = o.missions[k];
    EXPECT_TRUE(kinds.insert(m.missinonsInfo).second) << "a kind taken twice";
    // Main objectives come first.
    EXPECT_EQ(isMain(m.missinonsInfo), int(k) < o.mainMissionCount);
    EXPECT_GE(int(m.missinonsInfo), 0);
    EXPECT_LE(int(m.missinonsInfo), 7);  // kinds 8 to 10 are never drawn
    isMain(m.missinonsInfo) ? ++mains : ++subs;
    if (m.missinonsInfo == K::killTarget) {
      kill = true;
      EXPECT_GE(int(m.nameTarget), 1);
      EXPECT_LE(int(m.nameTarget), 4);
    }
    if (m.missinonsInfo == K::targetAtLast) atLast = true;
    if (m.missinonsInfo == K::getXPoints) {
      // Points go in tens from 100 to 1400, which makes 131 possible values.
      EXPECT_EQ(m.pointsToGet % 10, 0);
      EXPECT_GE(m.pointsToGet, 100);
      EXPECT_LE(m.pointsToGet, 1400);
    }
    if (m.missinonsInfo == K::kilInTime) {
      EXPECT_GE(m.timeInSec, 20);
      EXPECT_LE(m.timeInSec, 89);
    }
    if (m.missinonsInfo == K::killInBullets) {
      EXPECT_GE(m.bulletReq, 7);
      EXPECT_LE(m.bulletReq, 19);
    }
  }
  EXPECT_EQ(mains, o.mainMissionCount);
  EXPECT_LE(subs, 1);
  if (mains == 3) {
    EXPECT_EQ(subs, 0);
  }
  // An offer that wants the target killed last makes sense only if it also has a target to kill.
  if (atLast) {
    EXPECT_TRUE(kill);
  }
  int d = MissionCreatorScript::bandDificulty(o);
  // The band moves up by one every ten indexes: index 57 must have a difficulty from 7 to 11. From
  // index 240 on, any difficulty is accepted.
  if (index <= 239) {
    EXPECT_GE(d, index / 10 + 2);
    EXPECT_LE(d, index / 10 + 6);
  }
  EXPECT_EQ(o.missionDefeculty, 0);
  missionAwardAndXp a = o.GetMissionAward();
  EXPECT_EQ(o.money, a.award);
  EXPECT_EQ(o.getXp, a.xp);
  EXPECT_EQ(o.missionTime, o.DayOrNight ? "13:00" : "01:00");
  EXPECT_GE(o.BodyGuardsOnMap, 6);
  EXPECT_LE(o.BodyGuardsOnMap, 14);
  EXPECT_FALSE(o.finisfed);
  auto lead = o.GetMissionSelectedPrior();
  ASSERT_GE(lead.selectedMissionNum, 0);
  EXPECT_EQ(o.title, o.missions[std::size_t(lead.selectedMissionNum)].getMissionInfoInText());
}

// What decides an offer's difficulty: the kinds in order, the points bucket and night.
std::string combinationKey(const MisionInfoSc& o) {
  std::string key;
  for (const auto& m : o.missions) {
    key += std::to_string(int(m.missinonsInfo));
    if (m.missinonsInfo == K::getXPoints) key += "x" + std::to_string(m.pointsToGet / 100);
    key += ",";
  }
  return key + (o.DayOrNight ? "d" : "n");
}

// Must write exactly the same text as the overload for a drawn offer, with the mains first, then
// the sub, then the letter for day or night. The exact-distribution test looks up drawn counts by
// keys made here.
std::string combinationKey(const OfferCombination& c) {
  std::string key;
  auto add = [&](K kind) {
    key += std::to_string(int(kind));
    if (kind == K::getXPoints) key += "x" + std::to_string(c.xpBucket);
    key += ",";
  };
  for (int k = 0; k < c.mainCount; ++k) add(c.mains[std::size_t(k)]);
  if (c.hasSub) add(c.sub);
  return key + (c.night ? "n" : "d");
}

// Upper critical value of the chi-square distribution at significance 0.001 (Wilson-Hilferty).
double chiSquareCritical(int df) {
  const double z = 3.090;
  double a = 2.0 / (9.0 * df);
  return df * std::pow(1 - a + z * std::sqrt(a), 3);
}

// Draws n offers for one index and counts them by key. The caller seeds the generator first, since
// this function goes on from whatever state it finds. No textures are passed, as pictures play no
// part in the key.
std::map<std::string, long> sample(int index, Sampler sampler, int n) {
  std::map<std::string, long> counts;
  for (int i = 0; i < n; ++i) ++counts[combinationKey(MissionCreatorScript::drawOffer(index, sampler, {}))];
  return counts;
}

}  // namespace

TEST(MissionCreatorScript, InvariantsOfEveryOfferOverManySeeds) {
  MissionCreatorScript creator;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    plat::Random::seed(seed);
    auto offers = creator.setMissions();
    ASSERT_EQ(offers.size(), 1000u);
    for (int i = 0; i < 1000; ++i) checkOffer(offers[std::size_t(i)], i);
  }
}

// Runs the same checks on the literal sampler with two seeds instead of twelve, as it may have to
// redraw many times for one offer.
TEST(MissionCreatorScript, LiteralSamplerKeepsTheSameInvariants) {
  MissionCreatorScript creator;
  creator.sampler = Sampler::literal;
  for (std::uint64_t seed = 1; seed <= 2; ++seed) {
    plat::Random::seed(seed);
    auto offers = creator.setMissions();
    ASSERT_EQ(offers.size(), 1000u);
    for (int i = 0; i < 1000; ++i) checkOffer(offers[std::size_t(i)], i);
  }
}

TEST(MissionCreatorScript, BandsOfTheFirstOffers) {
  plat::Random::seed(3);
  auto offers = MissionCreatorScript().setMissions();
  for (int i = 0; i < 10; ++i) {
    EXPECT_GE(MissionCreatorScript::bandDificulty(offers[std::size_t(i)]), 2);
    EXPECT_LE(MissionCreatorScript::bandDificulty(offers[std::size_t(i)]), 6);
  }
  // Indexes 230 to 239 accept only difficulty 25: killAllBodyGuards, 1400 points, head shots, night.
  for (int i = 230; i < 240; ++i) {
    const auto& o = offers[std::size_t(i)];
    // The general check allows 25 to 29 for these indexes (230 / 10 + 2 up to + 6), so asking for
    // exactly 25 is stricter.
    EXPECT_EQ(MissionCreatorScript::bandDificulty(o), 25);
    EXPECT_FALSE(o.DayOrNight);
    ASSERT_EQ(o.missions.size(), 3u);
    EXPECT_EQ(o.missions[2].missinonsInfo, K::BodyGuardHeadShot);
  }
}

TEST(MissionCreatorScript, PicturesComeFromTheLoadedTextures) {
  MissionCreatorScript creator;
  // Frank_Lee is the only target with a picture here, so an offer for another target must fall
  // back to Sign.
  creator.missionImages = {{"MapDay"}, {"MapNight"}, {"Map"}, {"HouseMap"}, {"Sign"}, {"Frank_Lee"}};
  plat::Random::seed(5);
  for (const auto& o : creator.setMissions(300)) {
    ASSERT_TRUE(o.misionImage && o.misionMapImage);
    EXPECT_EQ(o.misionMapImage->name, o.DayOrNight ? "MapDay" : "MapNight");
    auto lead = o.GetMissionSelectedPrior();
    if (lead.missionToDo == K::killTarget) {
      auto name = o.missions[std::size_t(lead.selectedMissionNum)].nameTarget;
      EXPECT_EQ(o.misionImage->name, name == TargetsNames::name::Frank_Lee ? "Frank_Lee" : "Sign");
    } else {
      EXPECT_EQ(o.misionImage->name, lead.missionToDo == K::killAllBodyGuards ? "Map" : "HouseMap");
    }
  }
}

TEST(OfferCombinations, WeightsAreTheExactProbabilities) {
  const auto& table = OfferCombinations::instance();
  std::int64_t total = 0;
  for (const auto& c : table.all()) total += c.weight;
  EXPECT_EQ(total, OfferCombinations::kWeightScale);
  // The last band sets no limit on difficulty, so it must list every combination in the table.
  EXPECT_EQ(table.members(OfferCombinations::kBandCount - 1).size(), table.all().size());
  // The top band holds killAllBodyGuards and getXPoints (in either order) with 1400 points,
  // head shots and night: 1/3 * 1/2 * 2/6 * 1/4 * 1/131 * 4/10.
  ASSERT_EQ(table.members(23).size(), 2u);
  // The last cumulative entry is the total weight of the band. The product in the comment has 2 *
  // 4 = 8 above the line, and the scale is multiplied before dividing to stay in whole numbers.
  EXPECT_EQ(table.cumulative(23).back(), OfferCombinations::kWeightScale * 8 / (3 * 2 * 6 * 4 * 131 * 10));
  for (int band = 0; band < 24; ++band)
    for (int i : table.members(band)) {
      EXPECT_GE(table.all()[std::size_t(i)].dificulty, band + 2);
      EXPECT_LE(table.all()[std::size_t(i)].dificulty, band + 6);
    }
}

// The fast sampler must give the literal sampler's distribution in every band: a two-sample
// chi-square test over combination frequencies, with fixed seeds. Bands where the literal sampler
// needs many redraws get fewer samples so the test stays quick.
TEST(MissionCreatorScript, BothSamplersAgreeInDistribution) {
  const auto& table = OfferCombinations::instance();
  for (int band = 0; band < OfferCombinations::kBandCount; ++band) {
    SCOPED_TRACE("band " + std::to_string(band));
    // The share of unrestricted draws that would land in this band.
    double acceptance = double(table.cumulative(band).back()) / double(OfferCombinations::kWeightScale);
    // Band 23 has a share of 8 / 188640, so 200000 draws would give about 8 and the lower limit
    // raises n to 60. The last band has share 1 and is cut to 6000.
    int n = int(std::clamp(200000.0 * acceptance, 60.0, 6000.0));
    // Any index from band * 10 to band * 10 + 9 falls in the band. 500 is past the last limited
    // index, so it stands for the unrestricted band.
    int index = band < 24 ? band * 10 : 500;
    plat::Random::seed(1000 + std::uint64_t(band));
    auto literal = sample(index, Sampler::literal, n);
    // A different seed keeps the two samples from sharing one stream of random numbers, as the
    // test treats them as independent.
    plat::Random::seed(2000 + std::uint64_t(band));
    auto fast = sample(index, Sampler::fast, n);

    // Holds the union of both key sets, with zero on the side that never drew a key.
    std::map<std::string, std::pair<long, long>> cells;
    for (auto& [k, v] : literal) cells[k].first = v;
    for (auto& [k, v] : fast) {
      cells[k].second = v;
      // A key the literal sampler never gave is tolerated as chance while it is rare. Ten or more
      // of them count as a combination that should not exist.
      EXPECT_TRUE(literal.count(k) || v < 10) << "fast-only combination " << k;
    }
    // Cells seen fewer than 10 times in both samples together are pooled.
    long pooledA = 0, pooledB = 0;
    double stat = 0;
    // Starts at -1 because the degrees of freedom are the number of used cells less one.
    int df = -1;
    auto addCell = [&](long a, long b) {
      if (a + b == 0) return;
      // With equal sample sizes the two-sample statistic takes this short form: counts of 30 and
      // 20 add 100 / 50 = 2.
      stat += double(a - b) * double(a - b) / double(a + b);  // equal sample sizes
      ++df;
    };
    for (auto& [k, ab] : cells) {
      if (ab.first + ab.second < 10) {
        pooledA += ab.first;
        pooledB += ab.second;
      } else {
        addCell(ab.first, ab.second);
      }
    }
    addCell(pooledA, pooledB);
    // With a single cell both samples put all n draws in it, so there is nothing to compare.
    if (df < 1) continue;
    EXPECT_LT(stat, chiSquareCritical(df)) << "df " << df << " n " << n;
  }
}

// The fast sampler against the exact probabilities, with a large sample in every band.
TEST(MissionCreatorScript, FastSamplerMatchesTheExactDistribution) {
  const auto& table = OfferCombinations::instance();
  plat::Random::seed(77);
  for (int band = 0; band < OfferCombinations::kBandCount; ++band) {
    SCOPED_TRACE("band " + std::to_string(band));
    const int n = 20000;
    // 240 is the first index without a difficulty limit.
    auto counts = sample(band < 24 ? band * 10 : 240, Sampler::fast, n);
    double total = double(table.cumulative(band).back());
    double stat = 0, pooledExpected = 0;
    long pooledSeen = 0;
    int df = -1;
    for (int i : table.members(band)) {
      const auto& c = table.all()[std::size_t(i)];
      // Weights are relative to the whole table, so they are divided by the band's own total to
      // give the probability within the band.
      double expected = n * double(c.weight) / total;
      long seen = counts[combinationKey(c)];
      // The lookup above adds a zero entry for a key never drawn, so erasing is needed in that
      // case too. What remains after the loop are keys that do not belong to the band.
      counts.erase(combinationKey(c));
      // Cells with small expected counts would distort the statistic, so they are added up and
      // tested as one cell.
      if (expected < 5) {
        pooledExpected += expected;
        pooledSeen += seen;
        continue;
      }
      stat += (seen - expected) * (seen - expected) / expected;
      ++df;
    }
    if (pooledExpected > 0) {
      stat += (pooledSeen - pooledExpected) * (pooledSeen - pooledExpected) / pooledExpected;
      ++df;
    }
    EXPECT_TRUE(counts.empty()) << "a combination outside the band";
    if (df >= 1) {
      EXPECT_LT(stat, chiSquareCritical(df)) << "df " << df;
    }
  }
}

// Within a bucket the fast sampler draws the points uniformly, as the literal draw does.
TEST(MissionCreatorScript, FastSamplerPointsAreUniform) {
  // All 131 values must be equally likely. This also tests the bucket weights, since the bucket
  // holding only 1400 must come up a tenth as often as a bucket of ten values.
  plat::Random::seed(9);
  std::map<int, long> counts;
  long n = 0;
  for (int i = 0; i < 40000; ++i) {
    auto o = MissionCreatorScript::drawOffer(240, Sampler::fast, {});
    for (const auto& m : o.missions)
      if (m.missinonsInfo == K::getXPoints) {
        // Dividing by ten loses nothing because points are multiples of ten: 100 becomes key 10
        // and 1400 becomes key 140.
        ++counts[m.pointsToGet / 10];
        ++n;
      }
  }
  // Each possible value must turn up at least once, or the sum below would leave out the missing
  // ones.
  ASSERT_EQ(counts.size(), 131u);
  double expected = double(n) / 131, stat = 0;
  for (auto& [k, v] : counts) stat += (v - expected) * (v - expected) / expected;
  // 131 cells with a fixed total leave 130 degrees of freedom.
  EXPECT_LT(stat, chiSquareCritical(130));
}
