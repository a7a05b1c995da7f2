/*
 * Tests navigation meshes and the agents that walk on them. One mesh is baked on first use and
 * shared by the whole process, and NavScene installs it in a fresh world and spawns agents there.
 * The mesh tests query it directly, rebuild it from its serialized bytes and damage copies of
 * those bytes. The agent tests mostly set a destination, step the world at a fixed sixtieth of a
 * second until the desired velocity is zero, and then compare positions.
 */
#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/nav/nav_system.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/physics.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace plat {
namespace {

constexpr float kDt = 1.f / 60;

// A 20 x 20 floor (top at y = 0) with a wall across the middle from x = -5 to x = 5.
std::shared_ptr<NavigationMesh> bakeYard() {
  NavGeometry g;
  // Boxes are given as centre and size: the floor spans y = -1 to 0, the wall y = 0 to 2 and z =
  // -0.5 to 0.5.
  g.addBox({0, -0.5f, 0}, {20, 1, 20});
  g.addBox({0, 1, 0}, {10, 2, 1});
  return NavigationMesh::bake(g);
}

// Baked on the first call and then shared, so no test may alter it; those that damage data work on
// copies of its bytes.
const std::shared_ptr<NavigationMesh>& yard() {
  static auto mesh = bakeYard();
  return mesh;
}

// A world with one scene and the shared mesh installed. The member order matters: scene is created
// from world, so world has to be declared first.
struct NavScene {
  World world;
  Scene& scene = world.createScene("Test");
  NavScene() { NavSystem::of(world).setMesh(yard()); }

  NavAgent& agent(Vec3 pos, float speed = 3.5f) {
    GameObject& o = world.createObjectIn(scene, "Person");
    // Placed before the component is added, so the agent comes into being at pos and not at the
    // origin.
    o.transform().setPosition(pos);
    auto& a = o.addComponent<NavAgent>();
    a.setSpeed(speed);
    return a;
  }
  // Frames until the agent halts (or a limit); returns the frames taken.
  int walk(NavAgent& a, int limit = 3000) {
    // The velocity is tested before the step, so an agent without a path returns 0 at once and
    // callers must set the destination first. The default limit of 3000 frames is 50 seconds of
    // world time.
    for (int i = 0; i < limit; ++i) {
      if (a.desiredVelocity() == Vec3::zero()) return i;
      world.step(kDt);
    }
    return limit;
  }
};

TEST(NavMesh, BakesWalkableFloorAndSamplesIt) {
  ASSERT_TRUE(yard());
  EXPECT_GT(yard()->polygonCount(), 0);
  // samplePosition takes no mesh as an argument, so a world with one installed has to exist before
  // the calls below.
  NavScene s;
  auto onFloor = NavMesh::samplePosition({3, 0.3f, 4}, 1);
  ASSERT_TRUE(onFloor);
  // Over the floor x and z come back unchanged, while the height is taken from the mesh, which may
  // lie slightly off y = 0.
  EXPECT_EQ(onFloor->x, 3);
  EXPECT_EQ(onFloor->z, 4);
  EXPECT_NEAR(onFloor->y, 0, 0.2f);
  EXPECT_FALSE(NavMesh::samplePosition({50, 0, 50}, 1));
  // Geometry without triangles gives a null pointer, not an empty mesh.
  EXPECT_FALSE(NavigationMesh::bake(NavGeometry{}));
}

TEST(NavMesh, CachedDataGivesTheSamePaths) {
  auto copy = NavigationMesh::fromData(yard()->data());
  ASSERT_TRUE(copy);
  auto a = yard()->nearest({0, 0, -5}, {1, 1, 1}), b = yard()->nearest({0, 0, 5}, {1, 1, 1});
  ASSERT_TRUE(a && b);
  auto original = yard()->straightPath(*a, *b);
  // The copy looks up its own end points, so nothing found on the original helps it.
  auto ca = copy->nearest({0, 0, -5}, {1, 1, 1}), cb = copy->nearest({0, 0, 5}, {1, 1, 1});
  ASSERT_TRUE(ca && cb);
  EXPECT_EQ(copy->straightPath(*ca, *cb), original);
  // A direct path has two points, start and end; the wall adds at least one corner.
  EXPECT_GE(original.size(), 3u);  // around the wall
  // Three bytes cannot hold even the mesh header.
  EXPECT_FALSE(NavigationMesh::fromData({1, 2, 3}));
  auto cut = yard()->data();
  cut.resize(cut.size() / 2);  // a truncated cache file
  EXPECT_FALSE(NavigationMesh::fromData(cut));
}

// A mesh read back from damaged data is refused, or if accepted can be queried without reading
// outside its arrays (the sanitizer build checks the latter).
void expectRefusedOrSafe(std::vector<unsigned char> data) {
  auto mesh = NavigationMesh::fromData(std::move(data));
  if (!mesh) return;
  auto a = mesh->nearest({0, 0, -5}, {2, 2, 2}), b = mesh->nearest({0, 0, 5}, {2, 2, 2});
  // The result is dropped, because an accepted but damaged mesh may give any path; what counts is
  // that the query stays inside its arrays.
  if (a && b) (void)mesh->straightPath(*a, *b);
}

// Works out where single fields lie in the serialized tile and overwrites them while the header
// stays intact, so that a check of the header alone would not notice.
TEST(NavMesh, DamagedDataBehindAGoodHeaderIsRefused) {
  const auto& good = yard()->data();
  dtMeshHeader h;
  std::memcpy(&h, good.data(), sizeof h);
  ASSERT_GT(h.polyCount, 1);
  // The tree cases below write into the first tree node, so there must be one.
  ASSERT_GT(h.bvNodeCount, 0);
  // Rounds up to a multiple of 4: 5 becomes (5 + 3) & ~3 = 8, and 8 stays 8. Detour pads the
  // sections of a tile this way, so the offsets must do the same.
  auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
  // Detour stores header, vertices, polygons, links, detail meshes, detail vertices, detail
  // triangles and then the tree. Each offset is the sum of the padded sections before it, so a
  // section left out here would shift all later ones.
  const std::size_t polys = align(sizeof(dtMeshHeader)) + align(sizeof(float) * 3 * std::size_t(h.vertCount));
  const std::size_t details = polys + align(sizeof(dtPoly) * std::size_t(h.polyCount)) +
                              align(sizeof(dtLink) * std::size_t(h.maxLinkCount));
  const std::size_t detailTris = details + align(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount)) +
                                 align(sizeof(float) * 3 * std::size_t(h.detailVertCount));
  // A detail triangle takes 4 bytes: three corner indices and one byte of flags.
  const std::size_t bvTree = detailTris + align(4 * std::size_t(h.detailTriCount));

  struct Damage {
    const char* what;
    std::size_t offset;
    std::vector<unsigned char> bytes;
  };
  // Each offset points into the first element of its section, and the bytes replace just the field
  // concerned or a part of it.
  const Damage damages[] = {
      {"a corner past the vertices", polys + offsetof(dtPoly, verts), {0xff, 0x7f}},
      {"a neighbour past the polygons", polys + offsetof(dtPoly, neis), {0xfe, 0x7f}},
      {"too many corners", polys + offsetof(dtPoly, vertCount), {DT_VERTS_PER_POLYGON + 1}},
      {"a detail mesh past its vertices",
       details + offsetof(dtPolyDetail, vertBase),
       {0xff, 0xff, 0xff, 0x00}},
      {"a detail triangle corner past its mesh", detailTris, {0xfe}},
      {"a tree node past the polygons", bvTree + offsetof(dtBVNode, i), {0xff, 0xff, 0x00, 0x00}},
      {"a tree jump past the tree", bvTree + offsetof(dtBVNode, i), {0x00, 0x00, 0x00, 0xf0}},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    // A new copy for each entry, so that one kind of damage is tested at a time.
    auto bad = good;
    std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + std::ptrdiff_t(d.offset));
    EXPECT_FALSE(NavigationMesh::fromData(bad));
  }
  // Any one byte overwritten anywhere: refused or harmless.
  for (std::size_t i = sizeof(dtMeshHeader); i < good.size(); ++i)
    for (unsigned char v : {0x00, 0xff}) {
      // The outer loop starts behind the header, so its counts stay true, and the new copy limits
      // the damage to a single byte.
      auto bad = good;
      bad[i] = v;
      expectRefusedOrSafe(std::move(bad));
    }
}

TEST(NavMesh, CacheFilesReadBackOnlyWhenWhole) {
  std::string file = yard()->cacheFile();
  auto back = NavigationMesh::fromCacheFile(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data(), yard()->data());

  std::string flipped = file;
  flipped[flipped.size() / 2] ^= 0x10;  // one bit changed on disk
  std::string longer = file + "x";
  const std::string raw(yard()->data().begin(), yard()->data().end());  // the old layout: bare data
  for (const std::string& bad : {flipped, longer, raw}) EXPECT_FALSE(NavigationMesh::fromCacheFile(bad));
  // One byte short, the smallest possible truncation.
  EXPECT_FALSE(NavigationMesh::fromCacheFile(file.substr(0, file.size() - 1)));
  EXPECT_FALSE(NavigationMesh::fromCacheFile(""));
}

TEST(NavAgent, WalkEndsExactlyOnTheDestinationWithStoppingDistanceZero) {
  // The second and third targets lie beyond the wall, so those walks bend round it; the first and
  // last are on the starting side.
  const Vec3 targets[] = {{4.3f, 0, -7.1f}, {0.123f, 0, 6.789f}, {-8.5f, 0, 8.25f}, {-3, 0, -3}};
  for (Vec3 target : targets) {
    SCOPED_TRACE(target.z);
    NavScene s;
    // No stopping distance is set, so this relies on a default of zero.
    auto& a = s.agent({-2, 0, -6});
    ASSERT_TRUE(a.setDestination(target));
    EXPECT_GT(a.remainingDistance(), 0);  // known at once
    s.walk(a);
    Vec3 p = a.transform().position();
    // There is no tolerance: the last step must land on the target itself, not overshoot it or end
    // just short. Height is left out of the comparison.
    EXPECT_EQ(p.x - target.x, 0);
    EXPECT_EQ(p.z - target.z, 0);
    EXPECT_EQ(a.remainingDistance(), 0);
    EXPECT_EQ(a.desiredVelocity(), Vec3::zero());
  }
}

TEST(NavAgent, StopsStrictlyInsideTheStoppingDistance) {
  // At speed 30 one frame covers 30 / 60 = 0.5, as much as the stopping distance, so a single step
  // can cross the whole zone; at speed 1 a frame covers about 0.017.
  struct Case {
    float stopping, speed;
  } cases[] = {{0.5f, 3.5f}, {0.5f, 30.f}, {2, 4}, {3, 1}, {5, 4}, {0.5f, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stopping);
    NavScene s;
    auto& a = s.agent({-6, 0, -6}, c.speed);
    a.setStoppingDistance(c.stopping);
    Vec3 target{6, 0, 7.5f};
    ASSERT_TRUE(a.setDestination(target));
    s.walk(a);
    Vec3 p = a.transform().position();
    // The distance must end below the limit, not on it. The difference along each axis is then
    // below it too, since it cannot exceed the straight distance.
    EXPECT_LT(a.remainingDistance(), c.stopping);
    EXPECT_LT(std::fabs(p.x - target.x), c.stopping);
    EXPECT_LT(std::fabs(p.z - target.z), c.stopping);
    s.world.step(kDt);
    EXPECT_EQ(a.transform().position(), p);  // stays halted
  }
}

TEST(NavAgent, HoldingKeepsPathAndRemainingDistance) {
  NavScene s;
  auto& a = s.agent({-6, 0, -6});
  ASSERT_TRUE(a.setDestination({6, 0, 6}));
  // Half a second at 3.5 covers about 1.75 units, so the agent is still far from its goal when it
  // is stopped.
  for (int i = 0; i < 30; ++i) s.world.step(kDt);
  a.setStopped(true);
  // Read after the stop, so the 30 frames that follow must leave both values exactly as they are.
  float remaining = a.remainingDistance();
  Vec3 at = a.transform().position();
  for (int i = 0; i < 30; ++i) s.world.step(kDt);
  EXPECT_GT(remaining, 1);
  EXPECT_EQ(a.remainingDistance(), remaining);
  EXPECT_EQ(a.transform().position(), at);
  EXPECT_EQ(a.desiredVelocity(), Vec3::zero());
  EXPECT_TRUE(a.hasPath());
  a.setStopped(false);
  // Full speed is back before any step and without a new setDestination, so the path must have
  // survived the hold.
  EXPECT_NEAR(a.desiredVelocity().magnitude(), 3.5f, 1e-4f);
  s.walk(a);
  EXPECT_EQ(a.transform().position().x, 6);
  EXPECT_EQ(a.transform().position().z, 6);
}

TEST(NavAgent, SpeedChangesTakeEffectAtOnce) {
  NavScene s;
  // Along z = 5 the way is straight and clear of the wall, so the change in x is the whole
  // distance walked: 3.5 / 60, about 0.058 per frame.
  auto& a = s.agent({-8, 0, 5});
  ASSERT_TRUE(a.setDestination({8, 0, 5}));
  s.world.step(kDt);
  float x0 = a.transform().position().x;
  s.world.step(kDt);
  EXPECT_NEAR(a.transform().position().x - x0, 3.5f * kDt, 1e-4f);
  a.setSpeed(1);
  float x1 = a.transform().position().x;
  s.world.step(kDt);
  EXPECT_NEAR(a.transform().position().x - x1, 1 * kDt, 1e-4f);
  EXPECT_NEAR(a.desiredVelocity().x, 1, 1e-5f);
}

TEST(NavAgent, NeverTurnsTheBody) {
  NavScene s;
  auto& a = s.agent({0, 0, -6});
  // The path bends at the wall, so a body that turned with its direction of travel would lose this
  // yaw.
  Quat facing = Quat::euler(0, 37, 0);
  a.transform().setRotation(facing);
  ASSERT_TRUE(a.setDestination({0, 0, 6}));  // around the wall
  Vec3 first = a.desiredVelocity();
  EXPECT_GT(std::fabs(first.x), 0.1f);  // heads for a wall end first
  s.walk(a);
  EXPECT_EQ(a.transform().rotation(), facing.normalized());
}

TEST(NavAgent, ReEnablingAfterBeingCarriedBindsWhereItStands) {
  NavScene s;
  auto& a = s.agent({-6, 0, -6});
  ASSERT_TRUE(a.setDestination({6, 0, -6}));
  for (int i = 0; i < 20; ++i) s.world.step(kDt);
  // Disabling ends the walk: the remaining distance reads 0 and new destinations are refused until
  // the agent is enabled again.
  a.setEnabled(false);
  EXPECT_FALSE(a.setDestination({0, 0, 0}));  // a disabled agent takes no destination
  EXPECT_EQ(a.remainingDistance(), 0);
  // Carried to the far side of the wall.
  GameObject& cabin = s.world.createObjectIn(s.scene, "Cabin");
  a.transform().setParent(&cabin.transform());
  for (int i = 0; i < 10; ++i) {
    // Ten moves of 1.2 make 12, which takes the agent from z = -6 to z = 6. While disabled it must
    // follow its parent and not return to its old place on the mesh.
    cabin.transform().translate({0, 0, 1.2f});
    s.world.step(kDt);
  }
  // Detaching must leave the agent where the cabin brought it, or the check on z below fails.
  a.transform().setParent(nullptr);
  Vec3 landed = a.transform().position();
  EXPECT_NEAR(landed.z, 6, 1e-4f);
  a.setEnabled(true);
  EXPECT_TRUE(a.isOnNavMesh());
  ASSERT_TRUE(a.setDestination({landed.x + 3, 0, 6}));
  // Measured from the place where it was disabled, the distance would be at least 12.
  EXPECT_NEAR(a.remainingDistance(), 3, 0.05f);  // a straight walk from where it stands
  s.walk(a);
  EXPECT_EQ(a.transform().position().x, landed.x + 3);
}

TEST(NavAgent, RefusesDestinationsOffTheMeshAndAgentsOffIt) {
  NavScene s;
  auto& a = s.agent({0, 0, -6});
  EXPECT_FALSE(a.setDestination({60, 0, 60}));
  // An agent can be created off the mesh, but then even a destination on the mesh is refused.
  auto& lost = s.agent({60, 0, 60});
  EXPECT_FALSE(lost.isOnNavMesh());
  EXPECT_FALSE(lost.setDestination({0, 0, -6}));
}

// Counts the trigger callbacks that reach its object, so a test can tell one clean pass from
// repeated or absent events.
class Count final : public ComponentT<Count> {
 public:
  static constexpr std::string_view kTypeName = "Count";
  int enters = 0, exits = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider&) override { ++exits; }
};

TEST(NavAgent, CarriesItsTriggerColliderThroughVolumes) {
  NavScene s;
  GameObject& volume = s.world.createObjectIn(s.scene, "Stairs");
  volume.transform().setPosition({0, 1, -6});
  volume.addComponent<BoxCollider>().setTrigger(true);
  auto& count = volume.addComponent<Count>();
  auto& a = s.agent({-6, 0, -6});
  a.object().addComponent<Rigidbody>().setKinematic(true);
  a.object().addComponent<CapsuleCollider>().setCenter({0, 1, 0});
  // The straight walk along z = -6 leads through the volume at x = 0, so it should be entered once
  // and left once.
  ASSERT_TRUE(a.setDestination({6, 0, -6}));
  s.walk(a);
  // A few frames after the halt would bring a surplus enter or exit to light.
  for (int i = 0; i < 3; ++i) s.world.step(kDt);
  EXPECT_EQ(count.enters, 1);
  EXPECT_EQ(count.exits, 1);
}

TEST(NavAgent, RegistryKnowsTheAgent) {
  ComponentRegistry r;
  registerNavComponents(r);
  EXPECT_TRUE(r.has("NavAgent"));
}

}  // namespace
}  // namespace plat
