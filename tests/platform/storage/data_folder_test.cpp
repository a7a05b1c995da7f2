/*
 * Exercises a folder of named files on a real temporary directory. Reads return nothing for a
 * missing file, and writes either replace the whole file or leave the old one, which the tests
 * confirm by listing the directory for leftovers. Names that could lead out of the folder are
 * refused by each operation. Entries in the way can be moved aside under a free name, after which
 * a write to the old name succeeds again.
 */
#include "platform/storage/data_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <set>

#include "temp_folder.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Hidden names are listed too, so a forgotten temporary file would show up; subfolders are named
// but not entered.
std::set<std::string> entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

}  // namespace

TEST(DataFolder, WritesReadsReplacesAndRemoves) {
  test::TempFolder tmp;
  DataFolder folder(tmp.path());
  EXPECT_EQ(folder.pathOf("play.vesk").string(), tmp.path().string() + "/play.vesk");

  EXPECT_FALSE(folder.exists("play.vesk"));
  // A missing file gives nullopt, while an empty file, further down, gives an empty string.
  // Callers can tell the two apart.
  EXPECT_EQ(folder.readText("play.vesk"), std::nullopt);

  ASSERT_TRUE(folder.writeText("play.vesk", "first"));
  EXPECT_TRUE(folder.exists("play.vesk"));
  EXPECT_EQ(folder.readText("play.vesk"), "first");

  // The explicit length 4 is needed because the plain literal would end at the zero byte. It
  // checks that text is stored byte for byte.
  ASSERT_TRUE(folder.writeText("play.vesk", std::string("x\0y\n", 4)));
  EXPECT_EQ(folder.readText("play.vesk"), std::string("x\0y\n", 4));
  ASSERT_TRUE(folder.writeText("play.vesk", ""));
  EXPECT_EQ(folder.readText("play.vesk"), "");
  // The temporary file of each write is gone once it is renamed.
  EXPECT_EQ(entries(tmp.path()), std::set<std::string>{"play.vesk"});

  EXPECT_TRUE(folder.remove("play.vesk"));
  EXPECT_FALSE(folder.exists("play.vesk"));
  EXPECT_FALSE(folder.remove("play.vesk"));
  EXPECT_TRUE(entries(tmp.path()).empty());
}

TEST(DataFolder, ReadsLargeFilesWhole) {
  test::TempFolder tmp;
  DataFolder folder(tmp.path());
  std::string big(100'000, 'a');
  // Digits at each seventh position (0 at index 0, 7 at 7, 4 at 14) break up the run of 'a', so
  // text shifted by a few bytes would not compare equal.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char('0' + i % 10);
  ASSERT_TRUE(folder.writeText("big.txt", big));
  EXPECT_EQ(folder.readText("big.txt"), big);
}

TEST(DataFolder, CreatesAMissingFolderOnWrite) {
  test::TempFolder tmp;
  // Two levels are missing, so a write has to create parents as well. The read before it must not
  // fail on the absent folder.
  DataFolder folder(tmp.path() / "not" / "yet");
  EXPECT_EQ(folder.readText("a.txt"), std::nullopt);
  ASSERT_TRUE(folder.writeText("a.txt", "hello"));
  EXPECT_EQ(folder.readText("a.txt"), "hello");
}

TEST(DataFolder, RefusesNamesThatAreNotOnePlainFileName) {
  test::TempFolder tmp;
  // The targets of the bad names really exist, so a refusal comes from the name and not from a
  // missing file.
  fs::create_directories(tmp.path() / "data" / "sub");
  std::ofstream(tmp.path() / "outside.txt") << "outside";
  std::ofstream(tmp.path() / "data" / "sub" / "inner.txt") << "inner";
  DataFolder folder(tmp.path() / "data");

  // Joining an absolute path such as /etc/passwd to a folder discards the folder, so it is as
  // dangerous as "..". The explicit length 3 keeps the zero byte inside the last name.
  const std::string bad[] = {
      "", ".", "..", "../outside.txt", "sub/inner.txt", "/etc/passwd", "trail/", std::string("a\0b", 3)};
  for (const auto& name : bad) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DataFolder::isValidName(name));
    EXPECT_FALSE(folder.exists(name));
    EXPECT_EQ(folder.readText(name), std::nullopt);
    EXPECT_FALSE(folder.writeText(name, "overwritten"));
    EXPECT_FALSE(folder.remove(name));
  }
  // Nothing outside or below the folder was touched.
  std::ifstream outside(tmp.path() / "outside.txt");
  std::string text;
  std::getline(outside, text);
  EXPECT_EQ(text, "outside");
  EXPECT_TRUE(fs::exists(tmp.path() / "data" / "sub" / "inner.txt"));
  // The listing also shows that no refused write left a temporary file.
  EXPECT_EQ(entries(tmp.path() / "data"), std::set<std::string>{"sub"});

  // Dots inside a single name are harmless.
  for (const char* good : {"play.vesk", "a..b", "...", ".hidden", "VeskLogs.txt"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(DataFolder::isValidName(good));
    EXPECT_TRUE(folder.writeText(good, good));
    EXPECT_EQ(folder.readText(good), good);
  }
}

TEST(DataFolder, ANameThatIsADirectoryIsNoFile) {
  test::TempFolder tmp;
  // The inner folder makes the directory non-empty and gives the test something that would be lost
  // if a write or remove cleared the way.
  fs::create_directories(tmp.path() / "play.vesk" / "keep");
  DataFolder folder(tmp.path());

  EXPECT_FALSE(folder.exists("play.vesk"));
  EXPECT_EQ(folder.readText("play.vesk"), std::nullopt);
  EXPECT_FALSE(folder.writeText("play.vesk", "data"));
  EXPECT_FALSE(folder.remove("play.vesk"));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "play.vesk" / "keep"));
  EXPECT_EQ(entries(tmp.path()), std::set<std::string>{"play.vesk"});  // no temporary file left behind
}

TEST(DataFolder, AWriteThatFailsHalfwayLeavesTheOldFile) {
  test::TempFolder tmp;
  DataFolder folder(tmp.path());
  ASSERT_TRUE(folder.writeText("play.vesk", "old content"));

  // A file size limit makes the write itself fail after part of the text is on disk, even as root.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write return an error that writeText can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Lowering the soft limit alone lets the process raise it again afterwards without privileges.
  // The 8192 byte text below cannot fit in 1024.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, because the limit applies to the whole process and must
  // be lifted before anything else writes or an assertion can leave the test.
  bool written = folder.writeText("play.vesk", std::string(8192, 'n'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(folder.readText("play.vesk"), "old content");
  EXPECT_EQ(entries(tmp.path()), std::set<std::string>{"play.vesk"});
}

TEST(DataFolder, AWriteNeverFollowsALinkPlantedInTheFolder) {
  test::TempFolder tmp;
  fs::create_directories(tmp.path() / "data");
  std::ofstream(tmp.path() / "victim.txt") << "keep me";
  DataFolder folder(tmp.path() / "data");
  // Links where a temporary file of the old fixed name would go, and in place of the file itself.
  fs::create_symlink(tmp.path() / "victim.txt", tmp.path() / "data" / ".navmesh.bin.tmp");
  fs::create_symlink(tmp.path() / "victim.txt", tmp.path() / "data" / ".play.vesk.tmp");
  fs::create_symlink(tmp.path() / "victim.txt", tmp.path() / "data" / "play.vesk");

  ASSERT_TRUE(folder.writeText("navmesh.bin", "mesh"));
  ASSERT_TRUE(folder.writeText("play.vesk", "save"));

  std::ifstream victim(tmp.path() / "victim.txt");
  std::string text((std::istreambuf_iterator<char>(victim)), {});
  EXPECT_EQ(text, "keep me");
  // The link named like the file was replaced by the file, not written through.
  EXPECT_FALSE(fs::is_symlink(tmp.path() / "data" / "play.vesk"));
  EXPECT_EQ(folder.readText("play.vesk"), "save");
  EXPECT_EQ(folder.readText("navmesh.bin"), "mesh");
  // Both planted temporary links are still there, so the writes used other temporary names and
  // neither followed nor removed them.
  EXPECT_EQ(entries(tmp.path() / "data"),
            (std::set<std::string>{".navmesh.bin.tmp", ".play.vesk.tmp", "navmesh.bin", "play.vesk"}));
}

TEST(DataFolder, MovesEntriesAsideUnderNumberedNamesWithoutReplacingEarlierOnes) {
  test::TempFolder tmp;
  DataFolder folder(tmp.path());
  EXPECT_EQ(folder.moveAside("play.vesk", "play.vesk.bad"), std::nullopt);  // nothing there

  ASSERT_TRUE(folder.writeText("play.vesk", "first bad"));
  EXPECT_EQ(folder.moveAside("play.vesk", "play.vesk.bad"), "play.vesk.bad");
  ASSERT_TRUE(folder.writeText("play.vesk", "second bad"));
  // The name returned is the one really used: the wanted name if free, otherwise with .1, .2 and
  // so on appended.
  EXPECT_EQ(folder.moveAside("play.vesk", "play.vesk.bad"), "play.vesk.bad.1");
  // A folder in the file's place goes aside too, so that the next save can write the file.
  fs::create_directories(tmp.path() / "play.vesk" / "inner");
  EXPECT_EQ(folder.moveAside("play.vesk", "play.vesk.bad"), "play.vesk.bad.2");
  EXPECT_TRUE(folder.writeText("play.vesk", "good"));

  EXPECT_EQ(folder.readText("play.vesk.bad"), "first bad");
  EXPECT_EQ(folder.readText("play.vesk.bad.1"), "second bad");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "play.vesk.bad.2" / "inner"));
  EXPECT_EQ(folder.moveAside("../x", "y"), std::nullopt);
  // play.vesk exists at this point, so the refusal is due to the target name, which is checked
  // like the source name.
  EXPECT_EQ(folder.moveAside("play.vesk", "../escape"), std::nullopt);
}
