/*
 * Exercises saving and loading the player's record on a real disk folder, including damaged files
 * and writes that fail midway. SaveDataSame stores a Data as given, SaveData builds one from the
 * hub's settings, and LoadData returns an empty optional when there is no usable file. An
 * unreadable file is renamed to a free "play.vesk.bad" name, so the player can save again and the
 * old bytes survive. Several tests also read the engine log, because it tells whether that rename
 * worked.
 */
#include "game/profile/save_and_load_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "game/profile/data_file_format.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own empty folder under the system's temporary directory. The process id and
// the test name form the folder name, so test processes running at the same time do not share
// files.
class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest()
      : root_(fs::temp_directory_path() / ("game_profile_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        folder_((fs::remove_all(root_), fs::create_directories(root_), root_)) {}
  ~SaveFileTest() override {
    // The error_code overload keeps a failed clean-up from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(root_)) names.insert(e.path().filename().string());
    return names;
  }

  // root_ must stay declared before folder_: the initialiser of folder_ uses it to clear leftovers
  // and create the directory before the DataFolder is built on it.
  fs::path root_;
  plat::DataFolder folder_;
};

// The engine log's lines while it lives.
class LogLines {
 public:
  LogLines()
      : id_(plat::Log::addSink(
            [this](plat::Log::Level, std::string_view m) { text_ += std::string(m) + "\n"; })) {}
  // The sink holds a pointer to this object, so it has to be unregistered before text_ is
  // destroyed.
  ~LogLines() { plat::Log::removeSink(id_); }
  const std::string& text() const { return text_; }

 private:
  // Declared before id_ because registering the sink happens in id_'s initialiser, and the sink
  // appends to this string.
  std::string text_;
  int id_;
};

}  // namespace

TEST_F(SaveFileTest, MissingFileIsNoData) {
  EXPECT_FALSE(SaveAndLoadData::LoadData(folder_).has_value());
  // Loading must not create anything in the folder either.
  EXPECT_TRUE(entries().empty());
}

TEST_F(SaveFileTest, RoundTripAndRemove) {
  Data d;
  d.playerName = "gh41";
  d.music = false;
  d.sensitivity = 90;
  d.dailyMissions = "a$b;c";
  ASSERT_TRUE(SaveAndLoadData::SaveDataSame(folder_, d));
  // An empty optional never equals a Data, so this also proves that the load succeeded.
  EXPECT_EQ(SaveAndLoadData::LoadData(folder_), d);

  // After a sign-out the file holds a default record whose name is absent.
  ASSERT_TRUE(SaveAndLoadData::SaveDataSame(folder_, Data{}));
  auto back = SaveAndLoadData::LoadData(folder_);
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->playerName.has_value());

  SaveAndLoadData::RemoveSaveFile(folder_);
  EXPECT_FALSE(folder_.exists("play.vesk"));
  SaveAndLoadData::RemoveSaveFile(folder_);  // nothing to remove: no harm
}

TEST_F(SaveFileTest, HubSaveTakesTheHubsSettings) {
  GameSettings s;
  s.graphicSetings = GameSettings::graphicSet::Heigh;
  s.sound = true;
  s.useZoomSlider = true;
  ASSERT_TRUE(SaveAndLoadData::SaveData(folder_, std::string(""), s, "daily text"));
  auto back = SaveAndLoadData::LoadData(folder_);
  ASSERT_TRUE(back.has_value());
  ASSERT_TRUE(back->playerName.has_value());
  EXPECT_EQ(*back->playerName, "");  // empty, not absent
  EXPECT_EQ(back->graphicSetings, 3);
  EXPECT_TRUE(back->sound);
  EXPECT_EQ(back->dailyMissions, "daily text");
}

// Saving and loading leave the raw numbers 7 and 5 alone; only toSettings maps them to valid enum
// values.
TEST_F(SaveFileTest, StoredOutOfRangeSettingsReadThroughTheConversions) {
  Data d;
  d.graphicSetings = 7;
  d.gameDifficulty = 5;
  ASSERT_TRUE(SaveAndLoadData::SaveDataSame(folder_, d));
  GameSettings s = SaveAndLoadData::LoadData(folder_)->toSettings();
  EXPECT_EQ(s.graphicSetings, GameSettings::graphicSet::VeryLow);
  EXPECT_EQ(s.gameDifficulty, GameSettings::gameDiffic::Easy);
}

TEST_F(SaveFileTest, UnreadableFilesAreKeptAsideAndReadAsNoData) {
  std::string good = dataFileFormat::write(Data{});
  // The samples are plain text, a valid record missing its last five characters, JSON of another
  // shape, and raw bytes.
  const std::string bad[] = {std::string("garbage"), good.substr(0, good.size() - 5),
                             std::string(R"({"type":"Data","fields":{}})"), std::string("\x01\x02\xff", 3)};
  const std::string aside[] = {"play.vesk.bad", "play.vesk.bad.1", "play.vesk.bad.2", "play.vesk.bad.3"};
  // Each round leaves a good file behind, which the next round overwrites with bad text. The aside
  // names therefore fill up one by one: the first has no number, then .1, .2 and .3 follow.
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    ASSERT_TRUE(folder_.writeText("play.vesk", bad[i]));
    EXPECT_FALSE(SaveAndLoadData::LoadData(folder_).has_value());
    EXPECT_FALSE(folder_.exists("play.vesk"));
    // The game goes on: the next save and load work.
    ASSERT_TRUE(SaveAndLoadData::SaveDataSame(folder_, Data{}));
    EXPECT_TRUE(SaveAndLoadData::LoadData(folder_).has_value());
  }
  // Every bad file is kept, none replaced by a later one.
  for (std::size_t i = 0; i < std::size(bad); ++i) EXPECT_EQ(folder_.readText(aside[i]), bad[i]) << aside[i];
}

TEST_F(SaveFileTest, AFolderInTheFilesPlaceIsSetAsideSoSavesWorkAgain) {
  fs::create_directories(root_ / "play.vesk" / "inner");
  LogLines log;
  EXPECT_FALSE(SaveAndLoadData::LoadData(folder_).has_value());
  // The folder is moved with its contents, so inner is found under the new name.
  EXPECT_TRUE(fs::is_directory(root_ / "play.vesk.bad" / "inner"));
  EXPECT_TRUE(SaveAndLoadData::SaveDataSame(folder_, Data{}));
  EXPECT_TRUE(SaveAndLoadData::LoadData(folder_).has_value());
  EXPECT_NE(log.text().find("kept aside as play.vesk.bad"), std::string::npos) << log.text();
}

TEST_F(SaveFileTest, SaysSoWhenTheBadFileCannotBeSetAside) {
  ASSERT_TRUE(folder_.writeText("play.vesk", "garbage"));
  // Every aside name is taken by a folder that is not empty: the rename cannot happen.
  for (int n = 0; n < plat::DataFolder::kMaxAside; ++n)
    fs::create_directories(root_ / (std::string("play.vesk.bad") + (n ? "." + std::to_string(n) : "")) / "x");
  // Capturing starts after the setup, so the text holds only what the load itself logs.
  LogLines log;
  EXPECT_FALSE(SaveAndLoadData::LoadData(folder_).has_value());
  // The log must not claim a rename that did not take place.
  EXPECT_EQ(log.text().find("kept aside"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("could not be set aside"), std::string::npos) << log.text();
  EXPECT_EQ(folder_.readText("play.vesk"), "garbage");  // nothing lost
}

TEST_F(SaveFileTest, AnInterruptedWriteNeverLeavesAHalfFile) {
  Data old;
  old.playerName = "before";
  ASSERT_TRUE(SaveAndLoadData::SaveDataSame(folder_, old));
  Data big;
  big.dailyMissions = std::string(64 * 1024, 'x');

  std::vector<std::string> errors;
  // The lambda writes to errors by reference, so the sink has to be removed before that vector
  // goes out of scope.
  int sink = plat::Log::addSink([&](plat::Log::Level level, std::string_view message) {
    if (level == plat::Log::Level::Error) errors.emplace_back(message);
  });
  // A file size limit stops the write part way, with part of the text already on disk.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. Ignoring it
  // first makes the write return an error that the save code can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The results are stored and checked later, since a failing ASSERT here would return with the
  // limit still active. The text of 65536 characters is far over the 4096 bytes allowed.
  bool sameWritten = SaveAndLoadData::SaveDataSame(folder_, big);
  bool hubWritten = SaveAndLoadData::SaveData(folder_, std::string("x"), GameSettings{}, big.dailyMissions);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  plat::Log::removeSink(sink);

  EXPECT_FALSE(sameWritten);
  EXPECT_FALSE(hubWritten);
  EXPECT_EQ(SaveAndLoadData::LoadData(folder_), old);
  // No partly written helper file may stay beside the intact old save.
  EXPECT_EQ(entries(), std::set<std::string>{"play.vesk"});
  // Two saves failed, yet exactly one Error line is expected in total, so changing how either save
  // reports failure can break this check.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Faild to save data"), std::string::npos);
}
