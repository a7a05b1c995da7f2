// A run in the window, recorded, replays without the window, a server or a person: keys press the
// mission's on-screen controls, and a sign-in prompt is answered in the window's own dialog, each
// through the window's whole input path (events in SDL's queue, sent by the script's
// `window-event`). The replay ends as the same run with the same fingerprint, and answers the
// script as the window did.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/apps/cli_run.h"

namespace {

namespace fs = std::filesystem;

const char* const kEnv =
    "SNIPER_SERVER_KEY=k LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WindowReplayTest : testing::Test {
  fs::path root =
      fs::path(testing::TempDir()) / ("sniper_window_replay_" + std::to_string(::getpid()) + "_" +
                                      testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path recording = root / "run.rec";

  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    fs::remove_all(root);
    fs::create_directories(root / "data");
  }
  void TearDown() override { fs::remove_all(root); }

  // The window's run, recorded; its replies.
  std::string record(const std::string& args, const std::string& script) {
    std::string err;
    sniperCli::CliRun r = sniperCli::runSniper(args + " --seed 5 --data " + (root / "data").string() +
                                                   " --record " + recording.string() + " --script -",
                                               script, 240, kEnv, &err);
    if (err.find("no window") != std::string::npos) {
      skipped = true;
      return {};
    }
    EXPECT_EQ(r.exitCode, 0) << err << r.out;
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
    return r.out;
  }
  // The recording replayed: its replies, after checking it ends as the same run.
  std::string replay() {
    std::string err;
    sniperCli::CliRun r = sniperCli::runSniper("--replay " + recording.string(), "", 240, kEnv, &err);
    std::string text = fileText(recording);
    std::string hash = text.substr(text.rfind("\nend 0 ") + 7, 16);
    EXPECT_EQ(r.exitCode, 0) << err;
    EXPECT_NE(err.find("the same run, exit code 0, fingerprint " + hash), std::string::npos) << err;
    return r.out;
  }
  bool skipped = false;
};

}  // namespace

TEST_F(WindowReplayTest, KeysPressTheMissionsControlsAndTheReplayPressesThemToo) {
  std::string window = record("--content " CONTENT_DIR " --scene Mountain --offer killTarget:Frank_Lee",
                              "wait 3\n"
                              "window-event key-down Z\n"
                              "step 2\n"
                              "window-event key-up Z\n"
                              "wait 1\n"
                              "get **/ViewController ControlCamera zoomIn\n"
                              "text **/ReloadButton/bulletsText\n"
                              "aim **/Frank_Lee/Head lead\n"
                              "window-event key-down Space\n"
                              "step 2\n"
                              "window-event key-up Space\n"
                              "wait 2\n"
                              "text **/ReloadButton/bulletsText\n"
                              "quit\n");
  if (skipped) GTEST_SKIP() << "no window";
  EXPECT_EQ(window, "ok\nok\nok\nok\nok\nok true\nok 5/5\nok\nok\nok\nok\nok\nok 4/5\nok\n")
      << "Z scoped in and Space fired one shot";
  std::string text = fileText(recording);
  // Z (key 25) and Space (key 38) went down and up as the window's keys.
  for (const char* key :
       {"\ni 7 25 0 0 \\e\n", "\ni 8 25 0 0 \\e\n", "\ni 7 38 0 0 \\e\n", "\ni 8 38 0 0 \\e\n"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  EXPECT_EQ(replay(), window);
}

TEST_F(WindowReplayTest, TheSignInDialogsAnswerIsReplayedWithItsAccount) {
  // The window is 1280 x 720 and the dialog's canvas is scaled from 1920 x 1080: its name field's
  // centre is at (640, 347) of the window, its OK button's at (560, 433).
  std::string window = record("--content " CONTENT_DIR,
                              "wait-for **/LoginButtonGoogle\n"
                              "tap **/LoginButtonGoogle\n"
                              "step 6\n"
                              "gameservices state\n"
                              "window-event click 640 347\n"
                              "step 6\n"
                              "window-event text Ann\n"
                              "step 2\n"
                              "window-event key-down Return\n"
                              "window-event key-up Return\n"
                              "step 6\n"
                              "window-event click 560 433\n"
                              "step 6\n"
                              "gameservices state\n"
                              "exists **/SignInCanvas\n"
                              "wait 1\n"
                              "quit\n");
  if (skipped) GTEST_SKIP() << "no window";
  EXPECT_NE(window.find("ok signed-out prompt\n"), std::string::npos) << window;
  auto signedIn = window.find("ok signed-in Ann desktop-");
  ASSERT_NE(signedIn, std::string::npos) << "OK in the dialog signed in as the typed name:\n" << window;
  EXPECT_NE(window.find("ok false\n", signedIn), std::string::npos) << "the dialog closed";
  std::string text = fileText(recording);
  EXPECT_NE(text.find("\nq gameservices success Ann desktop-"), std::string::npos) << text;
  EXPECT_NE(text.find("\nw 1280 720\n"), std::string::npos);
  EXPECT_EQ(text.find("k\n"), std::string::npos) << "no key in the recording";
  // The replay signs in with the recorded account, so even the drawn id is the same.
  EXPECT_EQ(replay(), window);
}
