// The daily missions and reminders as a script sees them in the real program against the real
// game server (the sniper-server binary on loopback): the star and the windows through the
// driver, the set and the reminder schedule in the data folder, and the next start on the same
// day and on the next one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_run.h"
#include "server/access_keys.h"
#include "tests/server/server_process.h"

namespace fs = std::filesystem;
using sniperCli::runSniper;

namespace {

std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines(const std::string& out) {
  std::vector<std::string> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class DailyMissionsCli : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("sniper_daily_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "key") << key;
    port = server::testing::freeLoopbackPort();
    backend = std::make_unique<server::testing::ServerProcess>(
        SNIPER_SERVER_BIN, port, "sqlite:" + (dir / "store.sqlite").string(), key);
    ASSERT_TRUE(backend->waitReady());
  }
  void TearDown() override {
    backend.reset();
    fs::remove_all(dir);
  }
  sniperCli::CliRun play(const std::string& script, int seed = 5) {
    std::string args = "--headless --seed " + std::to_string(seed) + " --content " CONTENT_DIR " --data " +
                       (dir / "data").string() + " --server http://127.0.0.1:" + std::to_string(port) +
                       "//GetData.php --key-file " + (dir / "key").string() + " --script -";
    return runSniper(args, script, 200);
  }
  std::string dailyText() {
    std::string f = fileText(dir / "data" / "play.vesk");
    auto at = f.find("\"dailyMissions\":\"");
    if (at == std::string::npos) return "<none>";
    at += 17;
    return f.substr(at, f.find('"', at) - at);
  }

  std::string key = server::AccessKeys::generate();
  fs::path dir;
  int port = 0;
  std::unique_ptr<server::testing::ServerProcess> backend;
};

const std::string kIntoHub =
    "clock set 2026-03-10T21:52:40Z\n"
    "wait-for **/StartScreen(Clone)/LoginButtonGuest 10\n"
    "tap **/StartScreen(Clone)/LoginButtonGuest\n"
    "wait 1\n"
    "tap **/StartScreen(Clone)/PlayButton\n"
    "wait-for HubRunner 20\n"
    "wait 3\n"
    // A new player's first visit: the tutorial's privacy window and welcome, then the day's bonus.
    "tap **/PrivacyWindow(Clone)/OKButton\n"
    "wait 1\n"
    "tap **/InfoWindowMiddle(Clone)/Panel/OkBt\n"
    "wait 1\n"
    "drag 700 400 1000 400 0.3\n"
    "wait 1\n"
    "tap **/DailyBonusWindow(Clone)/BackButtonDailyBonus\n"
    "wait 3\n";

// The next start on the same device: the account is known, PLAY goes straight in.
const std::string kBackToHub =
    "clock set 2026-03-10T21:52:40Z\n"
    "wait-for **/StartScreen(Clone)/PlayButton 10\n"
    "tap **/StartScreen(Clone)/PlayButton\n"
    "wait-for HubRunner 20\n"
    "wait 3\n";

TEST_F(DailyMissionsCli, AScriptSeesTheStarAndTheWindowsAndTheDataFolderHoldsTheSetAndTheReminders) {
  auto r = play(kIntoHub +
                "get MainCanvas/SafeScreenArea/DailyMissionsButton/Star Image color\n"
                "tap MainCanvas/SafeScreenArea/DailyMissionsButton\n"
                "text "
                "MainCanvas/SafeScreenArea/DailyMissionsWindow(Clone)/MissionBackground/"
                "DailyMissionRow(Clone)/NumMission\n"
                "get "
                "MainCanvas/SafeScreenArea/DailyMissionsWindow(Clone)/MissionBackground/"
                "DailyMissionRow(Clone)/barMission Image fillAmount\n"
                "tap MainCanvas/SafeScreenArea/DailyMissionsWindow(Clone)/Background\n"
                "text MainCanvas/SafeScreenArea/DailyMissionsFullScreen(Clone)/TimeToNextMission\n"
                "text "
                "MainCanvas/SafeScreenArea/DailyMissionsFullScreen(Clone)/GroupMission/"
                "DailyMissionFullRow(Clone)/RewardNumber\n"
                "tap MainCanvas/SafeScreenArea/MainPanel/BackButton\n"
                "exists MainCanvas/SafeScreenArea/DailyMissionsFullScreen(Clone)\n"
                "tap MainCanvas/SafeScreenArea/MainPanel/BackButton\n"
                "exists MainCanvas/SafeScreenArea/DailyMissionsWindow(Clone)\n"
                "quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto v = lines(r.out);
  const std::size_t h = 15;  // the replies of the way into the hub
  ASSERT_GE(v.size(), h + 11) << r.out;
  EXPECT_EQ(v[h + 0], "ok 1,0.85,0.2,1") << "open goals: the star's open colour\n" << r.out;
  EXPECT_EQ(v[h + 2], "ok 0/" + v[h + 2].substr(5)) << r.out;
  EXPECT_EQ(v[h + 3], "ok 0") << r.out;
  EXPECT_EQ(v[h + 5].rfind("ok Next daily mission in: 02:0", 0), 0u) << r.out;
  EXPECT_EQ(v[h + 6].rfind("ok x ", 0), 0u) << r.out;
  EXPECT_EQ(v[h + 8], "ok false") << r.out;
  EXPECT_EQ(v[h + 10], "ok false") << r.out;

  std::string set = dailyText();
  EXPECT_FALSE(set.empty()) << fileText(dir / "data" / "play.vesk");
  EXPECT_FALSE(fs::exists(dir / "data" / "notifications.json")) << "a new device starts with reminders off";

  // Reminders switched on, as the settings screen saves it; the next start the same day keeps
  // the set and schedules the daily reminders, once however often the hub starts.
  std::string local = fileText(dir / "data" / "play.vesk");
  auto at = local.find("\"notifications\":true");
  ASSERT_NE(at, std::string::npos) << local;
  local.replace(at, 20, "\"notifications\":false");
  std::ofstream(dir / "data" / "play.vesk") << local;
  for (int start = 0; start < 2; ++start) {
    auto again = play(kBackToHub + "quit\n");
    ASSERT_EQ(again.exitCode, 0) << again.out;
  }
  EXPECT_EQ(dailyText(), set);
  std::string schedule = fileText(dir / "data" / "notifications.json");
  EXPECT_EQ(count(schedule, "\"title\": \"Hey sniper!"), 3u) << schedule;
  EXPECT_NE(schedule.find("\"fireAt\": \"2026-03-11T11:52:4"), std::string::npos) << "14 h on\n" << schedule;
  EXPECT_NE(schedule.find("\"fireAt\": \"2026-03-11T21:52:4"), std::string::npos) << "24 h on\n" << schedule;
  EXPECT_NE(schedule.find("\"fireAt\": \"2026-03-12T21:52:4"), std::string::npos) << "48 h on\n" << schedule;

  // The day after, the first check gives a new set (another seed: the same one would draw the
  // same goals at the same point of the run).
  auto next =
      play("clock set 2026-03-11T09:00:00Z\n" + kBackToHub.substr(kBackToHub.find('\n') + 1) + "quit\n", 6);
  ASSERT_EQ(next.exitCode, 0) << next.out;
  EXPECT_NE(dailyText(), set);
}

}  // namespace
