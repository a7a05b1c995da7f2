/*
 * Turns command words into generator settings, has MissionCreatorScript make the offers, and
 * writes each as one JSON line. runOffersCommand reads all options before it seeds or generates,
 * so a bad option ends with code 2 and leaves both the random source and the output untouched.
 * offerJsonLine does the formatting and takes the difficulty from the generator's own
 * bandDificulty.
 */
#include "apps/sniper/offers_command.h"

#include <charconv>
#include <cstdint>
#include <ostream>

#include <nlohmann/json.hpp>

#include "game/mission/mission_creator_script.h"
#include "platform/core/random.h"

using nlohmann::ordered_json;

namespace {

// The cap also keeps the count within a 32-bit int, which the later cast to int relies on.
constexpr long kMaxCount = 1000000;

template <class T>
bool parseNumber(const std::string& text, T& out) {
  // The number has to use up the whole text: "12x" stops at the x and is refused, as are an empty
  // text and a value too large for T.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A missing picture becomes JSON null, so the key is still present in the line.
ordered_json pictureName(const std::optional<MissionPicture>& p) {
  return p ? ordered_json(p->name) : ordered_json(nullptr);
}

}  // namespace

std::string offerJsonLine(const MisionInfoSc& offer) {
  // ordered_json keeps the keys in the order they are assigned here, so moving an assignment
  // changes the printed line.
  ordered_json j;
  j["ID"] = offer.ID;
  j["title"] = offer.title;
  j["money"] = offer.money;
  j["getXp"] = offer.getXp;
  j["missionDefeculty"] = offer.missionDefeculty;
  j["mainMissionCount"] = offer.mainMissionCount;
  j["DayOrNight"] = offer.DayOrNight;
  j["missionTime"] = offer.missionTime;
  j["BodyGuardsOnMap"] = offer.BodyGuardsOnMap;
  j["finisfed"] = offer.finisfed;
  j["misionImage"] = pictureName(offer.misionImage);
  j["misionMapImage"] = pictureName(offer.misionMapImage);
  ordered_json missions = ordered_json::array();
  for (const auto& m : offer.missions) {
    ordered_json o;
    o["missinonsInfo"] = MissionInfo::kindName(m.missinonsInfo);
    o["pointsToGet"] = m.pointsToGet;
    o["nameTarget"] = TargetsNames::enumName(m.nameTarget);
    o["timeInSec"] = m.timeInSec;
    o["bulletReq"] = m.bulletReq;
    missions.push_back(std::move(o));
  }
  j["missions"] = std::move(missions);
  j["dificulty"] = MissionCreatorScript::bandDificulty(offer);
  // dump() without an indent stays on one line, since line breaks inside strings are escaped. It
  // throws on text that is not valid UTF-8.
  return j.dump();
}

int runOffersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const MissionTextures& missionImages) {
  const char* usage = "usage: sniper offers [--seed N] [--count N] [--sampler literal|fast]";
  MissionCreatorScript creator;
  creator.missionImages = missionImages;
  long count = MissionCreatorScript::missionsCount;
  bool seeded = false;
  std::uint64_t seed = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option != "--seed" && option != "--count" && option != "--sampler") {
      err << "offers: unknown option '" << option << "'; " << usage << "\n";
      return 2;
    }
    if (i + 1 >= args.size()) {
      err << "offers: " << option << " needs a value; " << usage << "\n";
      return 2;
    }
    // Steps onto the value here, and the loop's own increment then moves past it. An option given
    // twice keeps its last value.
    const std::string& value = args[++i];
    if (option == "--seed") {
      if (!parseNumber(value, seed)) {
        err << "offers: --seed takes a non-negative integer, not '" << value << "'\n";
        return 2;
      }
      seeded = true;
    } else if (option == "--count") {
      if (!parseNumber(value, count) || count < 0 || count > kMaxCount) {
        err << "offers: --count takes an integer from 0 to " << kMaxCount << ", not '" << value << "'\n";
        return 2;
      }
    } else if (value == "literal") {
      creator.sampler = MissionCreatorScript::Sampler::literal;
    } else if (value == "fast") {
      creator.sampler = MissionCreatorScript::Sampler::fast;
    } else {
      err << "offers: --sampler is literal or fast, not '" << value << "'\n";
      return 2;
    }
  }
  // Seeding has to come before setMissions for the same seed to give the same offers.
  if (seeded) plat::Random::seed(seed);
  for (const auto& offer : creator.setMissions(int(count))) out << offerJsonLine(offer) << "\n";
  // Flushing first lets a failed write show in the stream state, which then gives exit code 1.
  out.flush();
  return out ? 0 : 1;
}
