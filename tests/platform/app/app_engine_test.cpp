/*
 * These tests check what an AppEngine sets up around the game: the adjustable wall clock, the
 * random seed, the process-wide configuration and data path, the HTTP client, the game services
 * and the place of the navigation cache. Much of this is reached through statics such as
 * WallClock::now, Random and Application::config, so each test builds its own engine and reads
 * those while it is alive. Time is compared within a second, as the clocks keep running during the
 * test.
 */
#include "platform/app/app_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "platform/core/random.h"
#include "platform/headless/script_driver.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/net/http_system.h"
#include "platform/physics/collider.h"

namespace plat::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only clears the path and doesn't create the folder, so a caller that needs it to exist must make
// it.
fs::path freshFolder(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("sniper-app-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(p);
  return p;
}

TEST(OffsetWallClock, RunsInRealTimeFromWhereverItWasSet) {
  OffsetWallClock clock;
  TimePoint system = SystemWallClock().utcNow();
  EXPECT_LT(std::chrono::abs(clock.utcNow() - system), 1s);  // unset: the system clock

  TimePoint set = TimePoint(std::chrono::sys_days{std::chrono::year{2030} / 1 / 1});
  clock.set(set);
  TimePoint first = clock.utcNow();
  EXPECT_GE(first, set);
  EXPECT_LT(first - set, 1s);
  std::this_thread::sleep_for(30ms);
  // sleep_for waits at least the time asked for, so this lower bound holds on a slow machine as
  // well.
  EXPECT_GE(clock.utcNow() - first, 30ms);  // it keeps running

  TimePoint before = clock.utcNow();
  // An advance is added to the running clock and doesn't freeze it, hence a range from 36 hours up
  // to a second more.
  clock.advance(std::chrono::hours(36));
  auto moved = clock.utcNow() - before;
  EXPECT_GE(moved, std::chrono::hours(36));
  EXPECT_LT(moved, std::chrono::hours(36) + 1s);
}

TEST(AppEngine, TheDriversClockCommandsMoveTheSystemClockOfTheGame) {
  AppEngine engine({.seed = 1, .echoLog = false});
  headless::ScriptDriver driver(engine);
  ASSERT_TRUE(driver.execute("clock set 2031-05-04T10:00:00Z")->ok);
  TimePoint set = TimePoint(std::chrono::sys_days{std::chrono::year{2031} / 5 / 4}) + 10h;
  EXPECT_LT(WallClock::now() - set, 1s);
  ASSERT_TRUE(driver.execute("clock advance 86400")->ok);
  EXPECT_GE(WallClock::now() - set, 24h);
  EXPECT_LT(WallClock::now() - set, 24h + 1s);
  // Frames do not move it: the game runs on real time, not on the script's frame count.
  engine.steps(600);
  EXPECT_LT(WallClock::now() - set, 24h + 1s);
}

TEST(AppEngine, SeedsTheSharedRandomSourceFromTheSeedOrTheDevice) {
  auto draws = [] {
    std::vector<std::uint64_t> v;
    for (int i = 0; i < 4; ++i) v.push_back(Random::nextBits());
    return v;
  };
  Random::seed(42);
  // These draws also move the shared source on, so the engine has to seed it again for its first
  // four draws to match.
  auto expected = draws();
  {
    AppEngine engine({.seed = 42, .echoLog = false});
    EXPECT_EQ(draws(), expected);
  }
  std::vector<std::uint64_t> a, b;
  {
    AppEngine engine({.echoLog = false});
    a = draws();
  }
  {
    AppEngine engine({.echoLog = false});
    b = draws();
  }
  // Without a seed two engines start from different ones; four equal 64-bit draws by chance are
  // practically impossible.
  EXPECT_NE(a, b);
}

TEST(AppEngine, HoldsTheHttpClientAndTheDesktopGameServicesAndTheConfiguration) {
  AppConfig config;
  config.serverUrl = "http://127.0.0.1:1//GetData.php";
  config.gameServices.debugLog = true;
  AppEngine engine({.seed = 1, .config = config, .echoLog = false});
  EXPECT_NE(engine.world().system<net::HttpSystem>(), nullptr);
  EXPECT_EQ(&GameServices::of(engine.world()), &engine.gameServices());
  EXPECT_TRUE(engine.gameServices().debugLog());
  EXPECT_EQ(Application::config().serverUrl, config.serverUrl);
  EXPECT_TRUE(Application::dataPath().empty());
}

// A yard of a given wall length: each length is its own bake.
NavMeshSurface& bakeYard(World& world, float wall) {
  Scene& scene = world.createScene("Yard");
  GameObject& map = world.createObjectIn(scene, "Map");
  GameObject& ground = world.createObject("Ground", &map.transform());
  // Half of the ground's height of 1, so a box centred on the object has its top at height 0.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({20, 1, 20});
  GameObject& w = world.createObject("Wall", &map.transform());
  w.addComponent<BoxCollider>().setSize({wall, 2, 1});
  return map.addComponent<NavMeshSurface>();
}

std::vector<fs::path> navFiles(const fs::path& folder) {
  std::vector<fs::path> out;
  // directory_iterator throws on a missing folder, so a listing also proves that the folder
  // exists.
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with("navmesh-")) out.push_back(e.path());
  return out;
}

TEST(AppEngine, WithoutADataFolderTheNavigationCacheStaysInMemory) {
  fs::path work = freshFolder("work"), data = freshFolder("data");
  fs::create_directories(work);
  fs::path before = fs::current_path();
  // The working folder belongs to the whole process. It is moved to an empty one to show any stray
  // cache file, and put back before that folder is deleted.
  fs::current_path(work);
  {
    AppEngine engine({.seed = 1, .echoLog = false});
    EXPECT_FALSE(bakeYard(engine.world(), 7.25f).lastBuildFromCache());
  }
  EXPECT_TRUE(navFiles(work).empty());
  {
    AppEngine engine({.seed = 1, .dataFolder = data, .echoLog = false});
    // Another wall length than 7.25, so this bake can't be answered by the earlier one and has to
    // produce its own file.
    EXPECT_FALSE(bakeYard(engine.world(), 7.5f).lastBuildFromCache());
  }
  fs::current_path(before);
  EXPECT_TRUE(navFiles(work).empty());
  EXPECT_EQ(navFiles(data).size(), 1u);
  fs::remove_all(work);
  fs::remove_all(data);
}

}  // namespace
}  // namespace plat::app
