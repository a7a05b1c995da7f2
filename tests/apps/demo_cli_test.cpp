// The demo that ./run play runs without a display: a Mountain mission played to its end and told
// one line per event; and the driver's leading aim at a walking person.

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

using sniperCli::runSniper;

namespace {
const std::string kMountain = "--headless --scene Mountain --content " CONTENT_DIR;
const std::string kDemoArgs = kMountain + " --offer killTarget:Frank_Lee --script " DEMO_SCRIPT " --events";
// Real seconds a demo run may take: it never hangs (every wait of the script is bounded).
constexpr int kCapSeconds = 280;

std::vector<std::string> lines(const std::string& out) {
  std::vector<std::string> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The index of the first line holding `what` from `from` on, or -1.
int lineWith(const std::vector<std::string>& v, const std::string& what, int from = 0) {
  for (int i = from; i < int(v.size()); ++i)
    if (v[std::size_t(i)].find(what) != std::string::npos) return i;
  return -1;
}

// Where each text first stands, in the order given: every one is there, each after the one before.
std::vector<int> expectInOrder(const std::vector<std::string>& v, const std::vector<std::string>& texts,
                               const std::string& out) {
  std::vector<int> at;
  for (const std::string& t : texts) {
    at.push_back(lineWith(v, t));
    EXPECT_GE(at.back(), 0) << t << "\n" << out;
    if (at.size() > 1) {
      EXPECT_LT(at[at.size() - 2], at.back()) << t << "\n" << out;
    }
  }
  return at;
}

// The game time an event line starts with ("   3.30 s  hit ...").
double timeOf(const std::string& line) { return std::strtod(line.c_str(), nullptr); }
}  // namespace

TEST(Demo, WinsTheMountainMissionFromAFixedSeedAndTellsIt) {
  auto r = runSniper("--seed 1 " + kDemoArgs, "", kCapSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto v = lines(r.out);
  // The story in its order: the objective, the shot, the bullet striking Frank Lee on his walk,
  // his death, the objective ticked, the popup, and the won window with its texts.
  auto at = expectInOrder(
      v,
      {"s  objective open: Kill Frank Lee", "s  shot Bolt Rifle, 4 left in the magazine, 30 in reserve",
       "s  hit Frank_Lee Head", "s  Frank_Lee dies (target, head)", "s  objective ticked: Kill Frank Lee",
       "s  popup \"Moving target shot: 70 points\"", "s  won window"},
      r.out);
  int shot = at[1], hit = at[2], won = at[6];
  ASSERT_TRUE(shot >= 0 && hit >= 0 && won >= 0);
  // The bullet flies: it strikes a quarter of a second of game time after the shot (three times
  // the 78 m to his head over 880 m/s).
  EXPECT_NEAR(timeOf(v[std::size_t(hit)]) - timeOf(v[std::size_t(shot)]), 3 * 78.0 / 880, 0.05) << r.out;
  EXPECT_GT(lineWith(v, "s    Score: Your score: 50 points", won), won) << r.out;
  EXPECT_GT(lineWith(v, "s    money: Mission reward: 550", won), won) << r.out;
  EXPECT_GT(lineWith(v, "s    Sum: Your get: 550", won), won) << r.out;
  EXPECT_GT(lineWith(v, "s    GoHome: Home", won), won) << r.out;
  EXPECT_EQ(lineWith(v, "lost window"), -1) << r.out;
  // The script's answers stay short: no bare "ok" lines between the events.
  EXPECT_EQ(lineWith(v, "ok"), -1) << r.out;
  EXPECT_EQ(v.back(), "  > wait-end: won") << r.out;
}

TEST(Demo, OtherSeedsEndWithAnEndWindowAndNeverHang) {
  for (int seed : {5, 9, 23}) {
    auto r = runSniper("--seed " + std::to_string(seed) + " " + kDemoArgs, "", kCapSeconds);
    EXPECT_EQ(r.exitCode, 0) << seed << "\n" << r.out;
    auto v = lines(r.out);
    int window = lineWith(v, "won window");
    if (window < 0) window = lineWith(v, "lost window");
    ASSERT_GE(window, 0) << seed << "\n" << r.out;
    EXPECT_GT(lineWith(v, "Score: Your score:", window), window) << seed << "\n" << r.out;
    EXPECT_GT(lineWith(v, "Sum: Your get:", window), window) << seed << "\n" << r.out;
    EXPECT_GE(lineWith(v, "s  shot "), 0) << seed << "\n" << r.out;
  }
}

TEST(Demo, ALostRunTellsTheFailedObjectiveAndTheLostWindow) {
  // One shot is one too many for "0 bullets or less": the kill ends the run lost.
  auto r = runSniper("--seed 1 " + kMountain +
                         " --offer killTarget:Frank_Lee,killInBullets:0 --script " DEMO_SCRIPT " --events",
                     "", kCapSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto v = lines(r.out);
  int window = expectInOrder(v,
                             {"s  shot ", "s  objective failed: Kill target in 0 bullets or less",
                              "s  count-down to the end: the mission is lost", "s  lost window"},
                             r.out)
                   .back();
  ASSERT_GE(window, 0);
  EXPECT_GT(lineWith(v, "s    Sum: Your get: 0 money", window), window) << r.out;
  EXPECT_GT(lineWith(v, "s    Quit: Quit", window), window) << r.out;
  EXPECT_EQ(lineWith(v, "won window"), -1) << r.out;
  EXPECT_EQ(v.back(), "  > wait-end: lost") << r.out;
}

TEST(Demo, AnErrorInAStoryScriptNamesItsLine) {
  auto r = runSniper("--seed 1 " + kMountain + " --offer killTarget:Frank_Lee --script - --events",
                     "# a comment\nstep\naim **/Frank_Lee/Head sideways\nstep\n", kCapSeconds);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("error: usage: aim PATH [lead] (line 3: aim **/Frank_Lee/Head sideways)\n"),
            std::string::npos)
      << r.out;
  // --events tells a scripted run only.
  EXPECT_EQ(runSniper(kMountain + " --events", "").exitCode, 2);
}

TEST(AimLead, HitsFrankLeeOnHisWalkWhereThePlainAimMisses) {
  struct Case {
    const char* aim;
    const char* dead;
  };
  // Frank Lee walks; the bullet flies a quarter of a second, so only the leading aim meets him.
  const Case cases[] = {{"aim **/Frank_Lee/Head lead", "ok true"}, {"aim **/Frank_Lee/Head", "ok false"}};
  for (const auto& c : cases) {
    auto r = runSniper("--seed 1 " + kMountain + " --offer killTarget:Frank_Lee --script -",
                       std::string("wait 3\n"
                                   "get **/Frank_Lee Target2 isMoving\n"
                                   "aim **/Frank_Lee/Head\n"
                                   "step\n") +
                           c.aim +
                           "\nfire\n"
                           "wait 1\n"
                           "get **/Frank_Lee Target2 isDead\n"
                           "quit\n",
                       kCapSeconds);
    EXPECT_EQ(r.exitCode, 0) << c.aim << "\n" << r.out;
    auto v = lines(r.out);
    ASSERT_EQ(v.size(), 9u) << c.aim << "\n" << r.out;
    EXPECT_EQ(v[1], "ok true") << "he is walking\n" << r.out;
    EXPECT_EQ(v[5], "ok true") << "the shot left\n" << r.out;
    EXPECT_EQ(v[7], c.dead) << c.aim << "\n" << r.out;
  }
}

TEST(WaitEnd, NeedsSecondsAndFailsWhenTheRunGoesOn) {
  auto r = runSniper("--seed 1 " + kMountain + " --offer killTarget:Frank_Lee --script -", "wait-end soon\n",
                     kCapSeconds);
  EXPECT_EQ(r.out, "error: \"soon\" is not a number of seconds\n");
  r = runSniper("--seed 1 " + kMountain + " --offer killTarget:Frank_Lee --script -", "wait-end 1\n",
                kCapSeconds);
  EXPECT_EQ(r.out, "error: the mission did not end in 1 s\n");
  EXPECT_EQ(r.exitCode, 1);
}
