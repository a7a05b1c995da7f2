// The program's front door: command-line numbers, the data folder it makes, content errors and
// the server key.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/apps/cli_run.h"

using sniperCli::CliRun;
using sniperCli::runSniper;
namespace fs = std::filesystem;

namespace {
const std::string kStart = "--headless --content " FIXTURES "/start";

fs::path freshFolder(const std::string& name) {
  fs::path p = fs::path(testing::TempDir()) / ("sniper_app_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(p);
  return p;
}

std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(AppCli, TheSeedIsAWholeNumber) {
  struct Case {
    const char* seed;
    int exitCode;
  };
  const Case cases[] = {
      {"0", 0},
      {"7", 0},
      {"18446744073709551615", 0},
      {"18446744073709551616", 2},
      {"nan", 2},
      {"1e30", 2},
      {"-1", 2},
      {"1.5", 2},
      {"+3", 2},
      {"", 2},
      {"inf", 2},
  };
  for (const auto& c : cases) {
    CliRun r = runSniper(kStart + " --seed \"" + c.seed + "\" --script -", "quit\n");
    EXPECT_EQ(r.exitCode, c.exitCode) << "--seed " << c.seed;
  }
  EXPECT_EQ(runSniper(kStart + " --seconds nan", "").exitCode, 2);
}

TEST(AppCli, DataMakesOnlyItsLastFolder) {
  fs::path base = freshFolder("data");
  fs::create_directories(base);
  // The last part is made.
  EXPECT_EQ(runSniper(kStart + " --data " + (base / "game").string() + " --script -", "quit\n").exitCode, 0);
  EXPECT_TRUE(fs::is_directory(base / "game"));
  // A missing parent is refused, and nothing is made.
  std::string err;
  CliRun r =
      runSniper(kStart + " --data " + (base / "a" / "b").string() + " --script -", "quit\n", 0, "", &err);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(fs::exists(base / "a"));
  EXPECT_NE(err.find("--data: the folder " + (base / "a").string() + " does not exist"), std::string::npos)
      << err;
  // A file is no folder.
  std::ofstream(base / "file") << "x";
  EXPECT_EQ(runSniper(kStart + " --data " + (base / "file").string() + " --script -", "quit\n").exitCode, 2);
  fs::remove_all(base);
}

TEST(AppCli, TheDeviceFolderComesFromTheEnvironment) {
  fs::path xdg = freshFolder("xdg"), home = freshFolder("home");
  fs::create_directories(xdg);
  fs::create_directories(home);
  // The device log shows where the run kept its files.
  const std::string script = "quit\n";
  runSniper(kStart + " --script -", script, 0, "XDG_DATA_HOME=" + xdg.string());
  EXPECT_TRUE(fs::exists(xdg / "sniper" / "VeskLogs.txt"));
  runSniper(kStart + " --script -", script, 0, "XDG_DATA_HOME= HOME=" + home.string());
  EXPECT_TRUE(fs::exists(home / ".local" / "share" / "sniper" / "VeskLogs.txt"));
  // A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
  fs::remove_all(home / ".local");
  runSniper(kStart + " --script -", script, 0, "XDG_DATA_HOME=relative HOME=" + home.string());
  EXPECT_TRUE(fs::exists(home / ".local" / "share" / "sniper" / "VeskLogs.txt"));
  EXPECT_FALSE(fs::exists("relative"));
  fs::remove_all(xdg);
  fs::remove_all(home);
}

TEST(AppCli, AContentErrorEndsInOneLineAndExit2WhereverTheSceneIsBuilt) {
  struct Case {
    std::string args;
    std::string script;
  };
  const Case cases[] = {
      // The start scene loads over the first frames.
      {"--headless --content " FIXTURES "/broken --script -", "wait 1\nquit\n"},
      {"--headless --content " FIXTURES "/broken --seconds 1", ""},
      // A mission scene is built before the first frame.
      {"--headless --scene " FIXTURES
       "/broken/scenes/StartScean.scene.json --offer killTarget:Frank_Lee --script -",
       "quit\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    // With a key, the content error is the only line the run prints.
    CliRun r = runSniper(c.args, c.script, 60, "SNIPER_SERVER_KEY=k", &err);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << err;
    EXPECT_EQ(r.out, "") << c.args;
    const std::string line = "sniper: scenes/StartScean.scene.json: Canvas/Sign:";
    EXPECT_NE(err.find(line), std::string::npos) << c.args << "\n" << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << "\n" << err;
  }
}

TEST(AppCli, TheKeyComesFromAFileOrTheEnvironmentAndIsNeverLogged) {
  fs::path data = freshFolder("key");
  fs::create_directories(data);
  const std::string key = "k3y-that-must-stay-secret";
  {
    std::ofstream(data / "given.key") << key << "\n";
    ::chmod((data / "given.key").c_str(), 0600);
  }
  const std::string args = kStart + " --data " + data.string() + " --script -";
  const std::string script = "log\nquit\n";
  struct Case {
    std::string options;
    std::string env;
    bool keyed;
  };
  const Case cases[] = {
      {" --key-file " + (data / "given.key").string(), "", true},
      {"", "SNIPER_SERVER_KEY=" + key, true},
      {" --key-file " + (data / "missing.key").string(), "", false},
      {"", "SNIPER_SERVER_KEY=", false},
  };
  for (const auto& c : cases) {
    std::string err;
    CliRun r = runSniper(args + c.options, script, 0, c.env, &err);
    EXPECT_EQ(r.exitCode, 0) << c.options << c.env << "\n" << err;
    std::string everything = r.out + err + fileText(data / "VeskLogs.txt");
    EXPECT_EQ(everything.find(key), std::string::npos) << c.options << c.env;
    // A run without a key says so (the server will refuse it), never silently.
    EXPECT_EQ(err.find("no server access key") != std::string::npos, !c.keyed) << c.options << c.env << "\n"
                                                                               << err;
  }
  fs::remove_all(data);
}

TEST(AppCli, ABadServerOptionIsRefused) {
  std::string err;
  CliRun r = runSniper(kStart + " --server http://127.0.0.1:1/other --script -", "quit\n", 0, "", &err);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(err.find("--server: URL: expected"), std::string::npos) << err;
}

// A mission played straight from the command line turns the scope with the player's sensitivity:
// the local file's, or the fresh device's 160, never 0.
TEST(AppCli, TheDirectMissionPathTakesTheSettingsOfTheLocalFile) {
  const std::string script =
      "wait 3\n"
      "tap **/Canvas/zoomButton\n"
      "wait 1\n"
      "get **/ViewController ControlCamera zoomIn\n"
      "get **/ViewController ControlCamera scopeMoveSpeedCalX\n";
  auto speed = [&](const fs::path& data) {
    CliRun r = runSniper("--headless --seed 1 --content " CONTENT_DIR
                         " --scene Mountain --offer killTarget:Frank_Lee "
                         "--data " +
                             data.string() + " --script -",
                         script, 120);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ok true\n"), std::string::npos) << r.out;  // in the scope
    return std::stod(r.out.substr(r.out.rfind("ok ") + 3));
  };
  fs::path fresh = freshFolder("fresh"), kept = freshFolder("kept");
  fs::create_directories(fresh);
  fs::create_directories(kept);
  std::ofstream(kept / "play.vesk")
      << R"({"format":"play.vesk/1","playerName":"gh3","music":true,"sound":true,"notifications":true,)"
         R"("graphicSetings":3,"gameDifficulty":0,"sensitivity":320,"zoomSlider":true,"dailyMissions":""})"
      << "\n";
  double defaults = speed(fresh), local = speed(kept);
  EXPECT_GT(defaults, 0);
  EXPECT_DOUBLE_EQ(local, 2 * defaults);
  fs::remove_all(fresh);
  fs::remove_all(kept);
}

TEST(AppCli, AMissionThatCannotBeWonIsRefused) {
  // Mountain with its named targets' names taken off: none of them is the offer's target any more.
  fs::path content = freshFolder("unwinnable");
  fs::copy(CONTENT_DIR, content, fs::copy_options::recursive);
  std::string scene = fileText(content / "scenes" / "Mountain.scene.json");
  for (const char* name : {"Bob_Usoru", "Frank_Lee", "Isamu_Shiu", "Men_with_suitcase", "Sergej_Dolivio"}) {
    std::string field = std::string("\"targetName\": \"") + name + "\"";
    for (std::size_t at; (at = scene.find(field)) != std::string::npos;)
      scene.replace(at, field.size(), "\"targetName\": \"none\"");
  }
  std::ofstream(content / "scenes" / "Mountain.scene.json") << scene;

  struct Case {
    std::string args;
    std::string error;
  };
  const Case cases[] = {
      // A scene without a mission runner.
      {"--headless --scene " FIXTURES "/start/scenes/StartScean.scene.json --offer killTarget:Frank_Lee",
       "sniper: scene StartScean has no mission runner (GameRunner): it cannot be played as a mission"},
      // The offer names a target the map does not hold.
      {"--headless --content " + content.string() + " --scene Mountain --offer killTarget:Frank_Lee",
       "sniper: scene Mountain has no Frank Lee, the offer's named target"},
  };
  for (const auto& c : cases) {
    std::string err;
    CliRun r = runSniper(c.args + " --script -", "quit\n", 60, "SNIPER_SERVER_KEY=k", &err);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << err;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.args << "\n" << err;
  }
  // The shipped map plays the same offer.
  CliRun fine = runSniper("--headless --content " CONTENT_DIR
                          " --scene Mountain --offer killTarget:Frank_Lee --script -",
                          "quit\n", 60, "SNIPER_SERVER_KEY=k");
  EXPECT_EQ(fine.exitCode, 0);
  fs::remove_all(content);
}
