/*
 * Checks that a surface component collects the static boxes below its object, bakes them into the
 * world's navigation mesh and reuses earlier bakes through a data folder. The tests that need
 * geometry share one small map, whose wall length is the single input that varies and so decides
 * between a cache hit and a new bake. Tests that pass a data folder start from an empty temporary
 * one, named with the process id, and remove it at the end.
 */
#include "platform/nav/nav_mesh_surface.h"

#include <gtest/gtest.h>

#include "platform/headless/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/data_folder.h"

namespace plat {
namespace {

// A map root with a 20 x 20 ground, a wall across the middle, and a person standing on it whose
// kinematic body must not be baked in.
GameObject& buildYard(World& world, float wallLength = 10) {
  Scene& scene = world.createScene("Yard");
  GameObject& map = world.createObjectIn(scene, "Map");
  GameObject& ground = world.createObject("Ground", &map.transform());
  // A height of 1 centred at -0.5 puts the top of the ground at y = 0; the wall, 2 high and
  // centred at 1, stands on it.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({20, 1, 20});
  GameObject& wall = world.createObject("Wall", &map.transform());
  wall.transform().setPosition({0, 1, 0});
  wall.addComponent<BoxCollider>().setSize({wallLength, 2, 1});
  GameObject& person = world.createObject("Person", &map.transform());
  person.transform().setPosition({0, 1, -5});
  person.addComponent<BoxCollider>().setSize({1, 2, 1});
  person.addComponent<Rigidbody>().setKinematic(true);
  // A trigger is no solid, so this collider must stay out of the bake as well.
  GameObject& volume = world.createObject("Stairs", &map.transform());
  volume.addComponent<BoxCollider>().setTrigger(true);
  return map;
}

TEST(NavMeshSurface, BakesTheMapsStaticSolidsWhenTheMapStarts) {
  headless::Engine engine({.seed = 3});
  GameObject& map = buildYard(engine.world());
  NavGeometry g = map.addComponent<NavMeshSurface>().collectGeometry();
  // A box gives 12 triangles with 3 entries each, so two boxes give 2 * 12 * 3 = 72.
  EXPECT_EQ(g.triangles().size(), 2u * 12 * 3);  // two boxes; the person and the trigger left out
  ASSERT_NE(NavSystem::of(engine.world()).mesh(), nullptr);

  // An agent walks round the wall to the far side.
  GameObject& walker = engine.world().createObjectIn(engine.world().sceneAt(0), "Walker");
  walker.transform().setPosition({0, 0, -6});
  auto& agent = walker.addComponent<NavAgent>();
  engine.step();
  ASSERT_TRUE(agent.setDestination({0, 0, 6}));
  // A desired velocity of zero means the agent has halted. The frame count keeps the condition
  // from holding in the very first frames, and the last argument bounds the wait.
  engine.runUntil(
      [&] { return agent.desiredVelocity() == Vec3::zero() && engine.world().clock().frameCount > 2; }, 30);
  EXPECT_EQ(walker.transform().position().x, 0);
  EXPECT_EQ(walker.transform().position().z, 6);
}

TEST(NavMeshSurface, SameGeometryIsTakenFromTheCacheOtherGeometryIsBaked) {
  auto folder = std::filesystem::temp_directory_path() / ("navcache-" + std::to_string(::getpid()));
  // Files left by an earlier process with the same id would turn the first expected bake into a
  // cache hit.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The bake has already happened when this returns, so callers can read lastBuildFromCache()
  // directly from the result.
  auto surfaceOf = [](World& w, float wall) -> NavMeshSurface& {
    return buildYard(w, wall).addComponent<NavMeshSurface>();
  };
  {
    headless::Engine first({.dataFolder = folder});
    EXPECT_FALSE(surfaceOf(first.world(), 10).lastBuildFromCache());
    // Both engines live in this block, so the first one's mesh is still there when the second
    // builds the same geometry.
    headless::Engine second({.dataFolder = folder});
    EXPECT_TRUE(surfaceOf(second.world(), 10).lastBuildFromCache());  // in memory
  }
  {
    headless::Engine again({.dataFolder = folder});  // a later run: from the file
    EXPECT_TRUE(surfaceOf(again.world(), 10).lastBuildFromCache());
  }
  headless::Engine other({.dataFolder = folder});
  // A wall of 12 instead of 10 is different geometry, so the filled cache must not answer for it.
  EXPECT_FALSE(surfaceOf(other.world(), 12).lastBuildFromCache());
  std::filesystem::remove_all(folder);
}

TEST(NavMeshSurface, ABadCacheFileIsBakedAgainAndReplaced) {
  auto folder = std::filesystem::temp_directory_path() / ("navcache-bad-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string name;
  {
    headless::Engine first({.dataFolder = folder});
    buildYard(first.world(), 11).addComponent<NavMeshSurface>();
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().starts_with("navmesh-")) name = e.path().filename().string();
  }
  ASSERT_FALSE(name.empty());
  DataFolder files(folder);
  // Kept as the reference for the last check: the new bake has to reproduce these bytes exactly,
  // so baking must be deterministic.
  std::string good = *files.readText(name);
  // The header's tag and length kept, the body damaged: a checksum mismatch.
  std::string bad = good;
  // Every third byte is overwritten in place, so the file keeps its size and the length in the
  // header still fits.
  for (std::size_t i = 64; i < bad.size(); i += 3) bad[i] = char(0xff);
  ASSERT_TRUE(files.writeText(name, bad));
  headless::Engine again({.dataFolder = folder});
  auto& surface = buildYard(again.world(), 11).addComponent<NavMeshSurface>();
  EXPECT_FALSE(surface.lastBuildFromCache());
  ASSERT_NE(NavSystem::of(again.world()).mesh(), nullptr);
  EXPECT_EQ(files.readText(name), good);  // replaced by the new bake
  std::filesystem::remove_all(folder);
}

TEST(NavMeshSurface, AMapWithoutWalkableGeometryIsAnError) {
  headless::Engine engine;
  Scene& scene = engine.world().createScene("Empty");
  auto& surface = engine.world().createObjectIn(scene, "Map").addComponent<NavMeshSurface>();
  // The map has no collider, so there is nothing to bake; the failure must show both in the return
  // value and in the log.
  EXPECT_FALSE(surface.build());
  EXPECT_TRUE(engine.log().contains("no walkable geometry"));
}

}  // namespace
}  // namespace plat
