// Ray casts against a map-sized scene and physics steps with many body rigs. The one-box cast is
// the baseline the map cast is read against.

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/world.h"

namespace plat {
namespace {

constexpr int kCastsPerIteration = 10000;

struct Map {
  World world{WorldConfig{0.02f}};
  Scene& scene = world.createScene("Map");
  std::mt19937 rng{42};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  BoxCollider& box(Vec3 pos, Vec3 size, float yaw, bool trigger = false, Transform* parent = nullptr) {
    GameObject& o = parent ? world.createObject("Box", parent) : world.createObjectIn(scene, "Box");
    o.transform().setPosition(pos);
    o.transform().setRotation(Quat::euler(0, yaw, 0));
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }

  // A person: an outer trigger box and six body-part colliders on one root.
  GameObject& rig(Vec3 pos, bool dynamic) {
    GameObject& root = world.createObjectIn(scene, "Person");
    root.transform().setPosition(pos);
    auto& rb = root.addComponent<Rigidbody>();
    rb.setKinematic(!dynamic);
    auto part = [&](Vec3 at, Vec3 size) { box(pos + at, size, 0, false, &root.transform()); };
    part({0, 1.5f, 0}, {0.35f, 0.6f, 0.25f});    // body
    part({0, 1.95f, 0}, {0.25f, 0.25f, 0.25f});  // head
    part({-0.3f, 1.4f, 0}, {0.12f, 0.6f, 0.12f});
    part({0.3f, 1.4f, 0}, {0.12f, 0.6f, 0.12f});
    part({-0.12f, 0.6f, 0}, {0.15f, 0.9f, 0.15f});
    part({0.12f, 0.6f, 0}, {0.15f, 0.9f, 0.15f});
    if (!dynamic) box(pos + Vec3{0, 1, 0}, {1, 2.2f, 1}, 0, true, &root.transform());
    return root;
  }

  // Ground, 2000 buildings and walls over 600 x 600 m, and 200 people.
  void buildMap() {
    box({0, -0.5f, 0}, {600, 1, 600}, 0);
    for (int i = 0; i < 2000; ++i)
      box({uniform(-290, 290), uniform(0, 10), uniform(-290, 290)},
          {uniform(1, 15), uniform(1, 20), uniform(0.3f, 15)}, uniform(0, 360));
    for (int i = 0; i < 200; ++i) rig({uniform(-280, 280), 0, uniform(-280, 280)}, false);
  }
};

void castMany(benchmark::State& state, Map& map) {
  std::vector<Ray> rays;
  for (int i = 0; i < kCastsPerIteration; ++i) {
    Vec3 o{map.uniform(-250, 250), map.uniform(1, 5), map.uniform(-250, 250)};
    Vec3 d = Vec3{map.uniform(-1, 1), map.uniform(-0.2f, 0.05f), map.uniform(-1, 1)}.normalized();
    rays.push_back({o, d});
  }
  map.world.step(0.02f);
  for (auto _ : state) {
    int hits = 0;
    for (const Ray& r : rays) hits += Physics::raycast(r).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kCastsPerIteration);
  // Seconds per cast (printed with an SI prefix, "u" for microseconds).
  state.counters["per_cast"] =
      benchmark::Counter(double(kCastsPerIteration),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RaycastOneBox(benchmark::State& state) {
  Map map;
  map.box({0, -0.5f, 0}, {600, 1, 600}, 0);
  castMany(state, map);
}
BENCHMARK(BM_RaycastOneBox)->Unit(benchmark::kMillisecond);

void BM_RaycastMap(benchmark::State& state) {
  Map map;
  map.buildMap();
  castMany(state, map);
}
BENCHMARK(BM_RaycastMap)->Unit(benchmark::kMillisecond);

// +1 or -1: 500 steps one way, then 500 back.
float walk(long step) { return (step / 500) % 2 == 0 ? 1.f : -1.f; }

// 27 people with six colliders each: walking (kinematic, moved every step, with their trigger
// boxes against a few volumes) or falling (dynamic, landing on the ground).
void BM_PhysicsStepRigs(benchmark::State& state) {
  bool dynamic = state.range(0) != 0;
  Map map;
  map.box({0, -0.5f, 0}, {200, 1, 200}, 0);
  for (int i = 0; i < 6; ++i) map.box({float(i) * 6 - 15, 1, 0}, {4, 3, 30}, 0, true);
  std::vector<GameObject*> rigs;
  for (int i = 0; i < 27; ++i)
    rigs.push_back(&map.rig({float(i % 9) * 3 - 12, dynamic ? 2.f : 0.f, float(i / 9) * 3 - 3}, dynamic));
  // Walkers go to and fro over 10 m, so that a long run keeps them among the volumes.
  long step = 0;
  for (auto _ : state) {
    if (!dynamic)
      for (auto* r : rigs) r->transform().translate(walk(step) * Vec3{0.02f, 0, 0.01f});
    ++step;
    map.world.step(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["pairs"] = double(PhysicsSystem::of(map.world).triggerPairCount());
}
BENCHMARK(BM_PhysicsStepRigs)->Arg(0)->Arg(1)->ArgNames({"dynamic"})->Unit(benchmark::kMicrosecond);

// The same walking scene with trigger contacts found the way Bullet offers: a
// btPairCachingGhostObject per trigger in a collision world whose broadphase feeds the ghosts
// through btGhostPairCallback, each ghost's pairs tested by Bullet's narrowphase, and the sorted
// pair list compared with the previous step's, as the trigger pass does. Only contacts are found
// here (no hooks, no transforms), so it reads as a floor for that approach.
void BM_GhostTriggersRigs(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostCallback;
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btPairCachingGhostObject*> ghosts;
  auto boxShape = [&](Vec3 size) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    return shapes.back().get();
  };
  auto add = [&](std::unique_ptr<btCollisionObject> o, btCollisionShape* shape, Vec3 pos, int owner) {
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(pos.x, pos.y, pos.z)));
    o->setUserIndex(owner);
    o->setUserIndex2(int(objects.size()));
    btCollisionObject* raw = o.get();
    objects.push_back(std::move(o));
    world.addCollisionObject(raw);
    return raw;
  };
  auto ghost = [&](btCollisionShape* shape, Vec3 pos, int owner) {
    auto g = std::make_unique<btPairCachingGhostObject>();
    g->setCollisionFlags(g->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    auto* raw = g.get();
    add(std::move(g), shape, pos, owner);
    ghosts.push_back(raw);
  };
  add(std::make_unique<btCollisionObject>(), boxShape({200, 1, 200}), {0, -0.5f, 0}, -1);
  for (int i = 0; i < 6; ++i) ghost(boxShape({4, 3, 30}), {float(i) * 6 - 15, 1, 0}, -1);
  // A person: one kinematic compound of six boxes and its trigger box, which ignores its own parts.
  struct Rig {
    btCollisionObject* body;
    btPairCachingGhostObject* trigger;
    Vec3 pos;
  };
  std::vector<Rig> rigs;
  for (int i = 0; i < 27; ++i) {
    Vec3 pos{float(i % 9) * 3 - 12, 0, float(i / 9) * 3 - 3};
    auto compound = std::make_unique<btCompoundShape>();
    auto part = [&](Vec3 at, Vec3 size) {
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)),
                              boxShape(size));
    };
    part({0, 1.5f, 0}, {0.35f, 0.6f, 0.25f});
    part({0, 1.95f, 0}, {0.25f, 0.25f, 0.25f});
    part({-0.3f, 1.4f, 0}, {0.12f, 0.6f, 0.12f});
    part({0.3f, 1.4f, 0}, {0.12f, 0.6f, 0.12f});
    part({-0.12f, 0.6f, 0}, {0.15f, 0.9f, 0.15f});
    part({0.12f, 0.6f, 0}, {0.15f, 0.9f, 0.15f});
    auto body = std::make_unique<btCollisionObject>();
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    btCollisionObject* b = add(std::move(body), compound.get(), pos, i);
    shapes.push_back(std::move(compound));
    ghost(boxShape({1, 2.2f, 1}), pos + Vec3{0, 1, 0}, i);
    rigs.push_back({b, ghosts.back(), pos});
  }
  std::vector<std::pair<int, int>> pairs, before;
  btManifoldArray manifolds;
  std::size_t events = 0;
  long step = 0;
  for (auto _ : state) {
    float way = walk(step++);
    for (Rig& r : rigs) {
      r.pos = r.pos + way * Vec3{0.02f, 0, 0.01f};
      r.body->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(r.pos.x, r.pos.y, r.pos.z)));
      r.trigger->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(r.pos.x, r.pos.y + 1, r.pos.z)));
    }
    world.performDiscreteCollisionDetection();
    pairs.clear();
    for (btPairCachingGhostObject* g : ghosts) {
      btBroadphasePairArray& found = g->getOverlappingPairCache()->getOverlappingPairArray();
      dispatcher.dispatchAllCollisionPairs(g->getOverlappingPairCache(), world.getDispatchInfo(),
                                           &dispatcher);
      for (int k = 0; k < found.size(); ++k) {
        auto* a = static_cast<btCollisionObject*>(found[k].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(found[k].m_pProxy1->m_clientObject);
        const btCollisionObject* other = a == g ? b : a;
        if (g->getUserIndex() >= 0 && other->getUserIndex() == g->getUserIndex()) continue;  // own parts
        if (g->getUserIndex() < 0 && other->getUserIndex() < 0) continue;  // no body on either side
        manifolds.clear();
        if (found[k].m_algorithm) found[k].m_algorithm->getAllContactManifolds(manifolds);
        bool touching = false;
        for (int m = 0; m < manifolds.size() && !touching; ++m)
          for (int c = 0; c < manifolds[m]->getNumContacts() && !touching; ++c)
            touching = manifolds[m]->getContactPoint(c).getDistance() <= 0;
        if (touching) pairs.emplace_back(g->getUserIndex2(), other->getUserIndex2());
      }
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::pair<int, int>> changed;
    std::set_symmetric_difference(pairs.begin(), pairs.end(), before.begin(), before.end(),
                                  std::back_inserter(changed));
    events += changed.size() + pairs.size();
    std::swap(pairs, before);
  }
  benchmark::DoNotOptimize(events);
  state.SetItemsProcessed(state.iterations());
  state.counters["pairs"] = double(before.size());
  for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_GhostTriggersRigs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plat

BENCHMARK_MAIN();
