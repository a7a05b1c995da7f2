/*
 * Runs the offers command in-process on string streams and checks its exit code, its output and
 * its error text. The output is read as one JSON object per line, so the tests split it into lines
 * before comparing or parsing. They hold the command to repeatable output per seed, to the fields
 * and ranges of an offer, and to refusing bad options without printing any offers.
 */
#include "apps/sniper/offers_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/mission/mission_creator_script.h"

namespace {
struct Outcome {
  int code;
  std::string out, err;
};
Outcome run(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = runOffersCommand(args, out, err);
  return {code, out.str(), err.str()};
}
// The newline that ends the text adds no empty entry, and empty text gives no lines, so the size
// is the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}
}  // namespace

TEST(OffersCommand, SameSeedSameOffers) {
  Outcome a = run({"--seed", "1"});
  Outcome b = run({"--seed", "1"});
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  // With no --count the command prints 1000 offers.
  EXPECT_EQ(lines(a.out).size(), 1000u);
  EXPECT_NE(run({"--seed", "2"}).out, a.out);
  // The first offers do not depend on how many follow.
  Outcome few = run({"--seed", "1", "--count", "5"});
  auto all = lines(a.out);
  EXPECT_EQ(lines(few.out), std::vector<std::string>(all.begin(), all.begin() + 5));
}

TEST(OffersCommand, LinesCarryTheRecordsFields) {
  Outcome r = run({"--seed", "4", "--count", "240", "--sampler", "literal"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto all = lines(r.out);
  ASSERT_EQ(all.size(), 240u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto j = nlohmann::json::parse(all[i]);
    EXPECT_EQ(j.at("ID"), int(i));
    for (const char* key :
         {"title", "money", "getXp", "missionDefeculty", "mainMissionCount", "DayOrNight", "missionTime",
          "BodyGuardsOnMap", "finisfed", "misionImage", "misionMapImage", "missions", "dificulty"})
      EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_TRUE(j["misionImage"].is_null());
    EXPECT_EQ(j["missionDefeculty"], 0);
    // The allowed range rises by one every ten offers, by integer division: offer 57 must lie
    // between 7 and 11, and the last, 239, between 25 and 29.
    int d = j["dificulty"];
    EXPECT_GE(d, int(i) / 10 + 2);
    EXPECT_LE(d, int(i) / 10 + 6);
    int money = 0;
    for (const auto& m : j["missions"]) {
      EXPECT_TRUE(m["missinonsInfo"].is_string());
      EXPECT_TRUE(m["nameTarget"].is_string());
      for (const char* key : {"pointsToGet", "timeInSec", "bulletReq"})
        EXPECT_TRUE(m[key].is_number()) << key;
      std::string kind = m["missinonsInfo"];
      // Only getXPoints missions add to the sum, which makes it a lower bound: the offer must pay
      // at least the points it asks for, and may pay more.
      money += kind == "getXPoints" ? int(m["pointsToGet"]) : 0;
    }
    EXPECT_GE(int(j["money"]), money);
  }
  // The plain json type sorts its keys, so the order in the text can be seen only through
  // ordered_json.
  auto first = nlohmann::ordered_json::parse(all[0]);
  EXPECT_EQ(first.begin().key(), "ID");  // keys in the record's order
}

// A missing value, a non-number, negative numbers, a count too large, an unknown sampler and an
// unknown option all end alike: code 2, nothing on the output and a single line of error.
TEST(OffersCommand, BadOptionsAreRefused) {
  for (auto args : std::vector<std::vector<std::string>>{{"--seed"},
                                                         {"--seed", "x"},
                                                         {"--seed", "-1"},
                                                         {"--count", "-3"},
                                                         {"--count", "10000000"},
                                                         {"--sampler", "slow"},
                                                         {"--verbose"}}) {
    Outcome r = run(args);
    EXPECT_EQ(r.code, 2) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
    EXPECT_EQ(lines(r.err).size(), 1u);
  }
  // Zero is a valid count, unlike -3, and prints nothing.
  EXPECT_EQ(run({"--count", "0"}).out, "");
}
