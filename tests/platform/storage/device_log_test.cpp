/*
 * Checks a log file in which each message becomes one line of time stamp, tab and text. The tests
 * freeze the wall clock so that stamps can be compared exactly. Entries arrive directly through
 * appendDeviceLog() or through a log sink that passes errors on. Once the file would exceed its
 * limit, whole lines are dropped from the front.
 */
#include "platform/storage/device_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "temp_folder.h"

using namespace plat;
using namespace std::chrono;

namespace {

TimePoint at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return TimePoint(sys_days{year{y} / month{mo} / day{d}}) + hours{h} + minutes{mi} + seconds{s};
}

class DeviceLog : public ::testing::Test {
 protected:
  void SetUp() override { WallClock::install(clock); }
  // The wall clock is shared by the process, so the fake must not stay installed for other tests.
  void TearDown() override { WallClock::install(nullptr); }

  std::shared_ptr<FakeWallClock> clock = std::make_shared<FakeWallClock>(at(2021, 3, 7, 16, 5, 9));
  test::TempFolder tmp;
  DataFolder folder{tmp.path()};
};

}  // namespace

TEST_F(DeviceLog, AppendsOneStampedLinePerMessage) {
  ASSERT_TRUE(appendDeviceLog(folder, "Faild to load data"));
  // The extra 750 milliseconds are cut off, not rounded up: the stamp reads 9:00:01.
  clock->set(at(2021, 12, 31, 9, 0, 1) + milliseconds(750));
  ASSERT_TRUE(appendDeviceLog(folder, "boom Line 42"));
  EXPECT_EQ(folder.readText("VeskLogs.txt"),
            "3/7/2021 4:05:09 PM\tFaild to load data\n"
            "12/31/2021 9:00:01 AM\tboom Line 42\n");
}

TEST_F(DeviceLog, KeepsEverythingAlreadyInTheFile) {
  const std::string earlier = "1/1/2020 1:00:00 AM\tearlier\npartial line without end";
  ASSERT_TRUE(folder.writeText("VeskLogs.txt", earlier));
  // The new entry follows the unfinished line directly, with no newline put between them. An empty
  // message still gets its stamp, tab and newline.
  ASSERT_TRUE(appendDeviceLog(folder, ""));
  EXPECT_EQ(folder.readText("VeskLogs.txt"), earlier + "3/7/2021 4:05:09 PM\t\n");
}

TEST_F(DeviceLog, AFailedAppendIsReportedAndHarmless) {
  // A directory under the log's name makes the append fail.
  std::filesystem::create_directory(tmp.path() / "VeskLogs.txt");
  EXPECT_FALSE(appendDeviceLog(folder, "lost"));
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "VeskLogs.txt"));
}

TEST_F(DeviceLog, TheSinkWritesEngineErrorsOnly) {
  int sink = installDeviceLogSink(folder);
  Log::info("just information");
  Log::error("Faild to save data");
  // The sink stays attached to the process-wide log until its id is removed; the error after this
  // must not reach the file.
  Log::removeSink(sink);
  Log::error("after removal");
  EXPECT_EQ(folder.readText("VeskLogs.txt"), "3/7/2021 4:05:09 PM\tFaild to save data\n");
}

TEST_F(DeviceLog, DropsTheOldestLinesPastTheLimit) {
  // 0.6 MiB of old lines, then entries that push the file past 1 MiB.
  std::string line(1023, 'x');
  line += '\n';
  std::string old;
  for (int i = 0; i < 600; ++i) old += line;
  ASSERT_TRUE(folder.writeText("VeskLogs.txt", "first\n" + old));
  // The old text takes 6 + 600 * 1024 = 614,406 bytes and this entry 512,000 plus its stamp,
  // together about 78,000 over 1 MiB. Dropping "first" alone is not enough; many of the x lines
  // must go too.
  std::string big(500 * 1024, 'y');
  ASSERT_TRUE(appendDeviceLog(folder, big));
  std::string text = *folder.readText("VeskLogs.txt");
  EXPECT_LE(text.size(), kDeviceLogLimit);
  EXPECT_EQ(text.find("first"), std::string::npos);
  EXPECT_EQ(text.front(), 'x');  // starts on a whole line
  EXPECT_TRUE(text.ends_with("\t" + big + "\n"));
  // An entry larger than the limit on its own replaces everything else.
  std::string huge(kDeviceLogLimit + 10, 'z');
  // The newest entry is kept whole even though the file then exceeds the limit.
  ASSERT_TRUE(appendDeviceLog(folder, huge));
  text = *folder.readText("VeskLogs.txt");
  EXPECT_TRUE(text.starts_with("3/7/2021"));
  EXPECT_TRUE(text.ends_with(huge + "\n"));
  // Also when it is the first entry of the file.
  ASSERT_TRUE(folder.remove("VeskLogs.txt"));
  ASSERT_TRUE(appendDeviceLog(folder, huge));
  // The stamp with its tab takes 20 bytes and the newline 1, so the file is 31 bytes over the
  // limit.
  EXPECT_EQ(folder.readText("VeskLogs.txt")->size(),
            std::string("3/7/2021 4:05:09 PM\t").size() + huge.size() + 1);
}
