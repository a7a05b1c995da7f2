/*
 * Runs the headless engine as a whole: frame stepping, clocks, seeding, logging and the temporary
 * data folder. An engine sets up process-wide state such as the random source and wall clock,
 * which the tests read through static calls, and it removes its folder when destroyed.
 */
#include "platform/headless/engine.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/date_text.h"
#include "platform/core/random.h"

using namespace plat;
using namespace plat::headless;

TEST(Engine, StepsAtAFixedFrameTimeAndMovesTheWallClockWithRealTime) {
  Engine engine;
  TimePoint start = WallClock::now();
  engine.runFor(2.0);
  EXPECT_EQ(engine.world().clock().frameCount, 120);
  EXPECT_NEAR(engine.world().clock().realtime, 2.0, 1e-4);
  EXPECT_NEAR(std::chrono::duration<double>(WallClock::now() - start).count(), 2.0, 1e-3);
  int frames = 0;
  // The condition turns true on its tenth call and ten frames are counted below, so it is asked
  // once after each frame. The next call runs its full 0.5 s, which is 30 frames.
  EXPECT_TRUE(engine.runUntil([&] { return ++frames == 10; }, 1.0));
  EXPECT_FALSE(engine.runUntil([] { return false; }, 0.5));
  EXPECT_EQ(engine.world().clock().frameCount, 120 + 10 + 30);
}

TEST(Engine, SeedsTheRandomSourceAndOwnsATemporaryDataFolder) {
  std::filesystem::path folder;
  int first;
  {
    Engine engine({.seed = 99});
    first = Random::range(0, 1 << 30);
    folder = engine.dataFolder().path();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
  // Building a second engine with the same seed restarts the shared random source, so its first
  // draw repeats.
  Engine again({.seed = 99});
  EXPECT_EQ(Random::range(0, 1 << 30), first);
}

TEST(Engine, EngineErrorsReachTheDeviceLogWithTheUtcTime) {
  Engine engine;
  // Fixing the wall clock makes the timestamp in the log file predictable. The info line must stay
  // out of that file, yet still be found in the engine's own log.
  engine.wallClock().set(*parseGeneralDateTime("3/7/2021 4:05:09 PM"));
  Log::info("not for the device log");
  Log::error("Faild to load data");
  EXPECT_EQ(engine.dataFolder().readText("VeskLogs.txt"), "3/7/2021 4:05:09 PM\tFaild to load data\n");
  EXPECT_EQ(engine.log().errors(), (std::vector<std::string>{"Faild to load data"}));
  EXPECT_TRUE(engine.log().contains("not for the device"));
}

TEST(Engine, AFolderLeftByAProcessThatDiedIsRemovedByTheNextEngine) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An engine whose process is killed before it can clean up.
    plat::headless::Engine dying;
    std::string path = dying.dataFolder().path().string();
    (void)!::write(ready[1], path.data(), path.size());
    ::close(ready[1]);
    ::raise(SIGKILL);
  }
  ::close(ready[1]);
  char buffer[4096];
  // The parent has closed its own write end by now, so this read ends even if the child dies
  // without writing.
  ssize_t n = ::read(ready[0], buffer, sizeof buffer);
  ::close(ready[0]);
  ASSERT_GT(n, 0);
  std::filesystem::path left(std::string(buffer, std::size_t(n)));
  int status = 0;
  ::waitpid(child, &status, 0);
  // Waiting first makes sure the child is gone, killed by a signal and with no destructors run,
  // before the next engine starts.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(std::filesystem::is_directory(left)) << "the dead process left its folder";

  plat::headless::Engine next;
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_EQ(next.dataFolder().path().parent_path(), left.parent_path()) << "one parent for all";
}
