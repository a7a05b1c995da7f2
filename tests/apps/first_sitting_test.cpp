// A new player's first sitting, end to end, against the real game server on SQLite: the game
// program itself on two devices (each its own data folder), played by scripts the way a person
// taps. The first device's sitting is the demo's journey (content/scripts/journey.txt: the
// tutorial, six missions won, gold and a timed bonus bought, a station upgraded, the slot machine
// built and spun) with a friend request to a second device's player on the way; the second device
// accepts, and a restart finds everything where it was. Its recording replays without the server to the same
// end.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game server on a free loopback port, its SQLite file and key in `folder`.
class Server {
 public:
  explicit Server(const fs::path& folder) : folder_(folder) {
    key_ = folder / "server.key";
    {
      std::ofstream k(key_);
      for (int i = 0; i < 64; ++i) k << char('a' + (i * 7 + ::getpid()) % 26);
    }
    fs::permissions(key_, fs::perms::owner_read | fs::perms::owner_write);
    pid_ = ::fork();
    if (pid_ == 0) {
      std::string log = (folder / "server.log").string(),
                  store = "sqlite:" + (folder / "server.sqlite").string();
      std::freopen(log.c_str(), "w", stderr);
      std::string bin = std::string(SNIPER_BIN_DIR) + "/sniper-server";
      ::execl(bin.c_str(), bin.c_str(), "--listen", "127.0.0.1:0", "--store", store.c_str(), "--key-file",
              key_.c_str(), "--quiet", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+) ");
    for (int i = 0; i < 200 && port_.empty(); ++i) {
      std::smatch m;
      std::string log = fileText(folder / "server.log");
      if (std::regex_search(log, m, listening)) port_ = m[1];
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Server() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return !port_.empty(); }
  std::string url() const { return "http://127.0.0.1:" + port_ + "//GetData.php"; }
  const fs::path& key() const { return key_; }

 private:
  fs::path folder_, key_;
  pid_t pid_ = -1;
  std::string port_;
};

struct GameRun {
  int code = -1;
  std::string out;
};

// The game on a device's data folder, a script on its standard input; the run kept in `record`.
GameRun play(const std::string& args, const std::string& script, const fs::path& scratch) {
  fs::path scriptFile = scratch.string() + ".txt";
  std::ofstream(scriptFile) << script;
  std::string cmd = "timeout --kill-after=5 240 " + std::string(SNIPER_BIN_DIR) + "/sniper " + args +
                    " --script - < " + scriptFile.string() + " 2>" + scratch.string() + ".err";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The journey's script split where the daily missions begin, so a sitting can add its own steps
// in the hub before them.
std::pair<std::string, std::string> journeyAroundDailyMissions() {
  std::string text = fileText(JOURNEY_SCRIPT);
  std::size_t at = text.find("# The daily missions");
  if (at == std::string::npos) return {text, ""};
  return {text.substr(0, at), text.substr(at)};
}

// Every text in order in the output.
void expectInOrder(const std::string& out, const std::vector<std::string>& texts) {
  std::size_t at = 0;
  for (const std::string& t : texts) {
    std::size_t found = out.find(t, at);
    EXPECT_NE(found, std::string::npos) << "missing in order: " << t << "\n" << out;
    if (found != std::string::npos) at = found + t.size();
  }
}

constexpr const char* kList = "MainCanvas/SafeScreenArea/FriendListWindow(Clone)";

// A new guest also passes the tutorial's privacy window, welcome and look around, which hold every
// other tap, and the first day's bonus.
std::string signInAndPlay(bool guest) {
  std::string s = "wait-for **/StartScreen(Clone)/PlayButton 10\n";
  if (guest)
    s = "wait-for **/StartScreen(Clone)/LoginButtonGuest 10\ntap "
        "**/StartScreen(Clone)/LoginButtonGuest\nwait 1\n";
  s += "text **/StartScreen(Clone)/PlayerName\ntap **/StartScreen(Clone)/PlayButton\nwait-for HubRunner "
       "20\nwait 3\n";
  if (guest)
    return s +
           "tap **/PrivacyWindow(Clone)/OKButton\nwait 1\ntap **/InfoWindowMiddle(Clone)/Panel/OkBt\nwait 1\n"
           "drag 700 400 1000 400 0.3\nwait 1\ntap **/DailyBonusWindow(Clone)/BackButtonDailyBonus\nwait 3\n";
  // A player who left the tutorial at its look around is asked to look around again.
  return s + "drag 700 400 1000 400 0.3\nwait 1\n";
}

std::string openFriends() {
  return "tap MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton\nwait 1\n"
         "tap MainCanvas/SafeScreenArea/SettingsMenu(Clone)/FriendListButtonMeni\n"
         "wait 1\n";
}

std::string row(int i) { return std::string(kList) + "/Rows/Viewport/FriendList/" + std::to_string(i); }
std::string info(const char* child) { return std::string(kList) + "/userInfo/" + child; }

// Leaving the game as a phone does: the focus goes (the hub saves), then the process ends.
const char* kLeave = "focus lost\nwait 1\nquit\n";

}  // namespace

TEST(FirstSitting, ANewPlayersFirstSittingWithAFriendFromASecondDeviceAndARestartThatFindsItAll) {
  fs::path root = fs::path(testing::TempDir()) / ("sniper_first_sitting_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  Server server(root);
  ASSERT_TRUE(server.up()) << fileText(root / "server.log");
  auto device = [&](const char* name) {
    return "--headless --content " CONTENT_DIR " --data " + (root / name).string() + " --server " +
           server.url() + " --key-file " + server.key().string();
  };

  // The second device comes first: its guest is gh1.
  GameRun friendFirst = play(device("friend"), signInAndPlay(true) + kLeave, root / "friend1");
  ASSERT_EQ(friendFirst.code, 0) << friendFirst.out << fileText(root.string() + "/friend1.err");
  expectInOrder(friendFirst.out, {"ok gh1"});

  // The new player: the demo's journey (guest, the tutorial through the hub: the first rifle and
  // scope built and fitted, the shop, the board; a mission won, home with the award, the settings
  // screen), a friend request to the other device's player, then the rest of the journey from the
  // daily missions on, and leaving with the save.
  auto [journey, dailyAndLeave] = journeyAroundDailyMissions();
  std::string sitting = journey + openFriends() + "tap " + kList + "/serchFriendByName\n" +
                        "type gh1\nwait 1\n" + "text " + row(0) + "/Text\n" + "tap " + row(0) + "\n" +
                        "tap " + info("addFriend") + "\nwait 1\n" + "text " + info("status") + "\n" + "tap " +
                        kList + "/backButton\nwait 1\n" + dailyAndLeave;
  fs::path recording = root / "sitting.rec";
  GameRun first =
      play(device("player") + " --seed 23 --record " + recording.string(), sitting, root / "player1");
  ASSERT_EQ(first.code, 0) << first.out << fileText(root.string() + "/player1.err");
  // 1,200 with the first day's bonus, 400 after the tutorial's builds, 550 more for the win.
  expectInOrder(first.out, {"ok gh2", "ok 1,200", "ok 400", "ok Kill Frank Lee", "ok StartScean Mountain",
                            "ok won", "ok StartScean MainGarage", "ok 950", "ok SETTINGS", "ok gh1",
                            "ok Status: Requested", "ok Complete missions", "ok 1/3"});
  // Gold bought, the bonus bought with some of it and paying half again in the next mission; the
  // rifle station's upgrade started at level 2; the daily goal paid 233 with the third win; level 3
  // and 6,058 money after the sixth; the slot machine bought, finished with gold and spun for a
  // 6-gold win; the upgrade finished.
  expectInOrder(first.out, {"ok 1/3",
                            "ok 2,420\n",
                            "ok Are you sure you want to buy bonus?",
                            "ok 2,390\n",
                            "ok true\n",
                            "ok Your get: 1,200",
                            "ok 2,150\n",
                            "ok Mechanic level: 1",
                            "ok Upgrading to level: 2",
                            "ok Your get: 1,200",
                            "ok 3,583\n",
                            "ok 3/3",
                            "ok 4,408\n",
                            "ok 3\n",
                            "ok 6,058\n",
                            "ok 5,500\n",
                            "ok Building slot machine",
                            "ok 2,300\n",
                            "ok 558\n",
                            "ok 75\n",
                            "ok 1\n",
                            "ok 6\n",
                            "ok 80\n",
                            "ok Mechanic level: 2"});

  // The second device accepts.
  GameRun accept =
      play(device("friend"),
           signInAndPlay(false) + openFriends() + "text " + row(0) + "/Text\n" + "tap " + row(0) + "\n" +
               "tap " + info("AcceptFriend") + "\nwait 1\n" + "text " + info("status") + "\n" + kLeave,
           root / "friend2");
  ASSERT_EQ(accept.code, 0) << accept.out;
  expectInOrder(accept.out, {"ok gh1", "ok gh2", "ok Status: Accepted"});

  // The player comes back: the same guest with the money, gold and level of the sitting, the bonus
  // still running, the slot machine in place of the crates, the friend, the daily goal done and
  // the rifle station at level 2.
  GameRun again = play(
      device("player"),
      signInAndPlay(false) + "text MainCanvas/SafeScreenArea/TopRow/Money\n" +
          "text MainCanvas/SafeScreenArea/TopRow/Gold\ntext MainCanvas/SafeScreenArea/TopRow/PlayerLevel\n" +
          "exists MainCanvas/SafeScreenArea/TopRow/Bonus\nexists "
          "PlayingMachine/SlotMachinePlace/SlotMachine(Clone)\n" +
          openFriends() + "text " + row(0) + "/Text\n" + "tap " + row(0) + "\n" + "text " + info("status") +
          "\n" + "tap " + kList + "/backButton\nwait 1\ntap **/DailyMissionsButton\nwait 1\n" +
          "text **/DailyMissionsWindow(Clone)/MissionBackground/DailyMissionRow(Clone)/NumMission\n" +
          "tap MainCanvas/SafeScreenArea/MainPanel/BackButton\nwait 1\n" +
          "drag 300 500 1632 500 0.5\nwait 2\ntap BenchWeaponCreft\nwait 2\ntext **/Level/MechanicLevel\n" +
          kLeave,
      root / "player2");
  ASSERT_EQ(again.code, 0) << again.out;
  // The friend list names the other side of an accepted request as the game always has: "Acepted".
  expectInOrder(again.out, {"ok gh2", "ok 558\n", "ok 80\n", "ok 3\n", "ok true\nok true\n", "ok gh1",
                            "ok Status: Acepted", "ok 3/3", "ok Mechanic level: 2"});

  // The first sitting again from its recording, with no server: the same end.
  std::string recorded = fileText(recording);
  EXPECT_EQ(recorded.find(fileText(server.key())), std::string::npos) << "the recording holds the key";
  std::size_t end = recorded.rfind("\nend 0 ");
  ASSERT_NE(end, std::string::npos);
  std::string hash = recorded.substr(end + std::string("\nend 0 ").size(), 16);
  std::string replayErr = (root / "replay.err").string();
  std::string cmd =
      std::string(SNIPER_BIN_DIR) + "/sniper --replay " + recording.string() + " >/dev/null 2>" + replayErr;
  int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << fileText(replayErr);
  EXPECT_NE(fileText(replayErr).find("the same run, exit code 0, fingerprint " + hash), std::string::npos)
      << fileText(replayErr);
  // A failed run leaves its recording and logs in the temporary folder.
  if (!HasFailure()) fs::remove_all(root);
}
