// scripts/play: the game against a game server of its own, which goes when the game goes, however
// the game ends.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The file's text; empty when it cannot be read (a /proc entry of a process that just ended fails
// mid-read, which the stream reports by throwing).
std::string fileText(const fs::path& p) {
  try {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  } catch (const std::exception&) {
    return {};
  }
}

// Processes whose command line names `fragment` (the test's own data folder), by program name.
std::vector<std::pair<pid_t, std::string>> processesNaming(const std::string& fragment) {
  std::vector<std::pair<pid_t, std::string>> out;
  for (auto& e : fs::directory_iterator("/proc")) {
    std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmd = fileText(e.path() / "cmdline");
    if (cmd.find(fragment) == std::string::npos) continue;
    // A process that has exited but is not yet reaped is gone for this purpose.
    std::string stat = fileText(e.path() / "stat");
    std::size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') continue;
    out.emplace_back(pid_t(std::stoi(name)), fs::path(cmd.substr(0, cmd.find('\0'))).filename().string());
  }
  return out;
}

pid_t find(const std::string& fragment, const std::string& program) {
  for (auto [pid, name] : processesNaming(fragment))
    if (name == program) return pid;
  return 0;
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return pred();
}

class PlayScript : public testing::Test {
 protected:
  void SetUp() override {
    data = fs::path(testing::TempDir()) / ("sniper_play_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
  }
  void TearDown() override {
    for (auto [pid, name] : processesNaming(data.string())) ::kill(pid, SIGKILL);
    fs::remove_all(data);
  }

  // Starts scripts/play in its own process group with the game's standard input a pipe the test
  // holds (the game's script when it reads "-"), and its output in a file.
  void start(const std::vector<std::string>& gameArgs) {
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    output = data.string() + ".out";
    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setpgid(0, 0);
      ::dup2(in[0], 0);
      int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::close(in[1]);
      ::setenv("SNIPER_BIN", SNIPER_BIN_DIR, 1);
      ::setenv("SNIPER_DATA", data.c_str(), 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      std::vector<std::string> args{PLAY_SCRIPT};
      args.insert(args.end(), gameArgs.begin(), gameArgs.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(in[0]);
    script = in[1];
  }
  void send(const std::string& text) {
    ASSERT_EQ(::write(script, text.data(), text.size()), ssize_t(text.size()));
  }
  // The play script's exit status (or 128 + signal), or -1 when it did not end in time.
  int finish(std::chrono::seconds limit = 120s) {
    if (script >= 0) ::close(script);
    script = -1;
    int status = 0;
    bool ended = waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  bool serverUp() {
    return waitUntil(
        [&] { return find(data.string(), "sniper-server") != 0 && find(data.string(), "sniper") != 0; }, 30s);
  }
  bool allGone() {
    return waitUntil([&] { return processesNaming(data.string()).empty(); }, 10s);
  }

  fs::path data;
  std::string output;
  pid_t pid = 0;
  int script = -1;
};

TEST_F(PlayScript, WithoutADisplayPlaysTheHeadlessDemoAgainstItsServerAndStopsIt) {
  start({});
  EXPECT_EQ(finish(), 0) << fileText(output);
  // A new player's first sitting: a guest in the hub with the starting money and gold, and the first
  // day's bonus of 200 collected, a mission from the board won, and home again with its reward
  // counted up; then gold and the timed bonus bought, five more missions won with it, the rifle
  // station upgraded, and the slot machine built and spun.
  std::string story = fileText(output);
  std::size_t at = 0;
  for (const char* line :
       {"> text: gh1", "> text: 1,200", "> text: 100", "> text: 400", "> text: 20", "> text: Kill Frank Lee",
        "> scenes: StartScean Mountain", "objective ticked: Kill Frank Lee", "> wait-end: won",
        "> scenes: StartScean MainGarage", "> text: 950", "> text: 2,420", "> text: Your get: 1,200",
        "> text: Upgrading to level: 2", "> text: 6,058", "> text: Building slot machine", "> text: 558",
        "> text: Mechanic level: 2"}) {
    std::size_t found = story.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << story;
    if (found != std::string::npos) at = found;
  }
  EXPECT_TRUE(allGone());
  // The server kept its store and a key only its owner reads in the data folder.
  EXPECT_TRUE(fs::exists(data / "sniper-server.sqlite"));
  struct stat st {};
  ASSERT_EQ(::stat((data / "server.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(fs::file_size(data / "server.key"), 64u);
  EXPECT_NE(fileText(data / "server.log").find("sniper-server stopped"), std::string::npos);
}

// Runs the game program itself (no server) and collects its standard output and error.
std::pair<int, std::string> runGame(const std::string& args, std::string& err) {
  std::string errFile = testing::TempDir() + "play_script_replay_" + std::to_string(::getpid()) + ".err";
  std::string cmd = std::string(SNIPER_BIN_DIR) + "/sniper " + args + " 2>" + errFile + " </dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  err = fileText(errFile);
  fs::remove(errFile);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(PlayScript, TheJourneyRecordedAgainstItsServerReplaysWithoutItToTheSameEnd) {
  // A failed run leaves its recording beside its output.
  fs::path recording = data.string() + ".rec";
  start({"--headless", "--seed", "23", "--script", JOURNEY_SCRIPT, "--record", recording.string()});
  ASSERT_EQ(finish(), 0) << fileText(output);
  ASSERT_TRUE(allGone());
  std::string recorded = fileText(recording);
  ASSERT_FALSE(recorded.empty());
  std::string key = fileText(data / "server.key");
  ASSERT_EQ(key.size(), 64u);
  EXPECT_EQ(recorded.find(key), std::string::npos) << "the recording holds the server key";
  std::size_t endAt = recorded.rfind("\nend 0 ");
  ASSERT_NE(endAt, std::string::npos);
  std::string hash = recorded.substr(endAt + std::string("\nend 0 ").size(), 16);

  // No server runs now: the answers come from the recording.
  std::string err;
  auto [code, out] = runGame("--replay " + recording.string(), err);
  EXPECT_EQ(code, 0) << err;
  EXPECT_NE(err.find("the same run, exit code 0, fingerprint " + hash), std::string::npos) << err;
  EXPECT_NE(out.find("ok 950"), std::string::npos) << out;

  // The same recording with one command of the player's left out: the replay says where it parts.
  std::string changed = recorded;
  std::size_t wait = changed.find("\ns wait\\s1\n");
  ASSERT_NE(wait, std::string::npos);
  changed.erase(wait, std::string("\ns wait\\s1").size());
  changed.erase(changed.find("\nr ok\\s\n", wait), std::string("\nr ok\\s").size());
  fs::path altered = data.string() + ".altered.rec";
  std::ofstream(altered) << changed;
  auto [alteredCode, alteredOut] = runGame("--replay " + altered.string(), err);
  EXPECT_EQ(alteredCode, 3) << err;
  EXPECT_NE(err.find("the replay diverged at frame "), std::string::npos) << err;
  fs::remove(altered);
  if (!HasFailure()) fs::remove(recording);
}

TEST_F(PlayScript, TheServerGoesWhenTheGameIsKilledOrInterrupted) {
  struct Case {
    const char* how;
    int exitCode;
  };
  for (const Case& c : {Case{"quit", 0}, Case{"kill", 128 + SIGKILL}, Case{"interrupt", 130}}) {
    SCOPED_TRACE(c.how);
    fs::remove_all(data);
    start({"--headless", "--content", FIXTURES "/start", "--script", "-"});
    send("step\n");
    ASSERT_TRUE(serverUp()) << fileText(output);
    std::string key = fileText(data / "server.key");
    if (std::string(c.how) == "quit") {
      send("quit\n");
    } else if (std::string(c.how) == "kill") {
      ::kill(find(data.string(), "sniper"), SIGKILL);  // a crash of the game
    } else {
      ::kill(-pid, SIGINT);  // Ctrl-C reaches the whole process group
    }
    int code = finish();
    if (std::string(c.how) == "kill") {
      EXPECT_NE(code, 0);
      EXPECT_NE(code, -1);
    } else {
      EXPECT_EQ(code, c.exitCode) << fileText(output);
    }
    EXPECT_TRUE(allGone()) << processesNaming(data.string()).size() << " left";
    // A later run keeps the key the first one made.
    EXPECT_EQ(fileText(data / "server.key"), key);
  }
}

}  // namespace
