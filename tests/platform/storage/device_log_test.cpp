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
  void TearDown() override { WallClock::install(nullptr); }

  std::shared_ptr<FakeWallClock> clock = std::make_shared<FakeWallClock>(at(2021, 3, 7, 16, 5, 9));
  test::TempFolder tmp;
  DataFolder folder{tmp.path()};
};

}  // namespace

TEST_F(DeviceLog, AppendsOneStampedLinePerMessage) {
  ASSERT_TRUE(appendDeviceLog(folder, "Faild to load data"));
  clock->set(at(2021, 12, 31, 9, 0, 1) + milliseconds(750));
  ASSERT_TRUE(appendDeviceLog(folder, "boom Line 42"));
  EXPECT_EQ(folder.readText("VeskLogs.txt"),
            "3/7/2021 4:05:09 PM\tFaild to load data\n"
            "12/31/2021 9:00:01 AM\tboom Line 42\n");
}

TEST_F(DeviceLog, KeepsEverythingAlreadyInTheFile) {
  const std::string earlier = "1/1/2020 1:00:00 AM\tearlier\npartial line without end";
  ASSERT_TRUE(folder.writeText("VeskLogs.txt", earlier));
  ASSERT_TRUE(appendDeviceLog(folder, ""));
  EXPECT_EQ(folder.readText("VeskLogs.txt"), earlier + "3/7/2021 4:05:09 PM\t\n");
}

TEST_F(DeviceLog, AFailedAppendIsReportedAndHarmless) {
  std::filesystem::create_directory(tmp.path() / "VeskLogs.txt");
  EXPECT_FALSE(appendDeviceLog(folder, "lost"));
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "VeskLogs.txt"));
}

TEST_F(DeviceLog, TheSinkWritesEngineErrorsOnly) {
  int sink = installDeviceLogSink(folder);
  Log::info("just information");
  Log::error("Faild to save data");
  Log::removeSink(sink);
  Log::error("after removal");
  EXPECT_EQ(folder.readText("VeskLogs.txt"), "3/7/2021 4:05:09 PM\tFaild to save data\n");
}
