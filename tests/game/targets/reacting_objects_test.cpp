// Barrels, electric boxes, windows, lamps, falling objects and removal volumes on small maps.

#include <gtest/gtest.h>

#include "game/targets/barrel.h"
#include "game/targets/destroy_target_on_hit.h"
#include "game/targets/drop_object.h"
#include "game/targets/electric_box.h"
#include "game/targets/hit_lamp.h"
#include "game/targets/window.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "tests/game/targets/map_fixture.h"

namespace {

using mapTest::Map;
using mapTest::Person;
using plat::Vec3;

// A map with the templates a barrel needs for its wreck, fire and flash. The tests call the Barrel
// component directly instead of firing at the model, so each blast starts at a known moment.
struct BarrelMap : Map {
  plat::AudioClip boom{"Boom", 2};
  plat::GameObject& wreck = world.createTemplate("Wreck");
  plat::GameObject& fire = world.createTemplate("Fire");
  plat::GameObject& flash = world.createTemplate("Flash");

  Barrel& barrel(const std::string& name, Vec3 pos) {
    plat::GameObject& o = object(name, pos);
    auto& b = o.addComponent<Barrel>();
    b.destroyeadBarrel = &wreck;
    b.fireParticle = &fire;
    b.explosionParticle = &flash;
    b.explosionSound = &boom;
    // Playing on awake is off so that the recorded Play events come from blasts alone, which the
    // tests count.
    o.addComponent<plat::AudioSource>().setPlayOnAwake(false);
    // The model is a child of the barrel and carries the tag. Its centre is 0.5 up and it is 1
    // tall, so it stands on the given position.
    box("Model", pos + Vec3{0, 0.5f, 0}, {0.6f, 1, 0.6f}, false, &o.transform()).object().setTag("Barrel");
    return b;
  }
};

TEST(Barrel, KillsEveryoneInItsRadiusAndPaysTheAccidentBonusForEach) {
  BarrelMap m;
  auto& camera = m.camera();
  Barrel& b = m.barrel("Barrel", {0, 0, 0});
  Person& guard = m.person("Guard", {4, 0, 0}, 0, true);
  Person& civilian = m.person("Civilian", {0, 0, 7}, 1);  // civilians pay the same bonus
  Person& far = m.person("Far", {0, 0, 15}, 2);
  m.steps(1);

  // The checks follow without a step between, so kills, score and the swap of models must all be
  // done when this call returns. The people at 4 and 7 die, the one at 15 is out of reach, which
  // makes 2 x 100 = 200 points.
  b.setBarrelDastroyed(true);
  EXPECT_TRUE(guard.isDead);
  EXPECT_TRUE(civilian.isDead);
  EXPECT_FALSE(far.isDead);
  EXPECT_EQ(guard.calls, (std::vector<std::string>{"dieOperation 0 0 0"}));
  EXPECT_EQ(camera.achivedPoints, 200);
  EXPECT_EQ(camera.popups, (std::vector<std::string>{"Accident: 100 points", "Accident: 100 points"}));
  EXPECT_EQ(m.runner.achived, (std::vector<int>{0, 1}));
  // The intact model goes, the wreck and both effects come.
  ASSERT_EQ(b.transform().childCount(), 3);
  EXPECT_EQ(b.transform().child(0).object().name(), "Wreck(Clone)");
  EXPECT_EQ(b.transform().child(1).object().name(), "Fire(Clone)");
  EXPECT_EQ(b.transform().child(2).object().name(), "Flash(Clone)");
  m.seconds(1);
  EXPECT_EQ(b.transform().childCount(), 2);  // the flash lasts 0.2 s
  // Now 11 s after the blast: the fire has ended as well and only the wreck stays for good.
  m.seconds(10);
  EXPECT_EQ(b.transform().childCount(), 1);  // the fire 10 s
}

TEST(Barrel, BlastThrowsTheDeadTooButPaysNothingForThem) {
  BarrelMap m;
  auto& camera = m.camera();
  Barrel& b = m.barrel("Barrel", {0, 0, 0});
  Person& dead = m.person("Dead", {3, 0, 0}, 0);
  // The flag is set before the blast, so the barrel meets a body that was dead already and must
  // neither score it nor report it to the runner.
  dead.isDead = true;
  m.steps(1);
  b.setBarrelDastroyed(true);
  EXPECT_EQ(camera.achivedPoints, 0);
  EXPECT_TRUE(camera.popups.empty());
  EXPECT_TRUE(m.runner.achived.empty());
  // Not made dynamic by a kill: the force has no effect on kinematic parts, so free them as the
  // dead person's ragdoll is.
  for (auto* rb : dead.object().getComponentsInChildren<plat::Rigidbody>()) rb->setKinematic(false);
  // Both flags have to be cleared to use the same barrel again, because a barrel that has blown
  // ignores further calls.
  b.destroyed = false;
  b.barrelDestroyed = false;
  b.setBarrelDastroyed(true);
  // The push shows up as velocity only once physics has stepped. The body lies at x = 3 from a
  // barrel at 0, so away from it means a positive x.
  m.steps(1);
  auto* body = dead.object().transform().find("Body")->object().getComponent<plat::Rigidbody>();
  EXPECT_GT(body->velocity().x, 1.f);  // pushed away from the barrel
  EXPECT_GT(body->velocity().y, 0.f);  // and upward
}

TEST(Barrel, ChainsInOneFrameWithOneSound) {
  BarrelMap m;
  m.camera();
  Barrel& first = m.barrel("First", {0, 0, 0});
  Barrel& second = m.barrel("Second", {8, 0, 0});
  Barrel& third = m.barrel("Third", {16, 0, 0});  // 8 from the second: in its radius
  Barrel& apart = m.barrel("Apart", {60, 0, 0});
  m.steps(1);
  // The blast passes from barrel to barrel inside this one call, as no step runs before the
  // checks. The third is 16 from the first and is reached only through the second, 8 from each.
  // The last one, 44 beyond the third, stays whole.
  first.setBarrelDastroyed(true);
  EXPECT_TRUE(second.destroyed && third.destroyed);
  EXPECT_FALSE(apart.destroyed);
  // Three barrels blow but a single Play is recorded, and it comes from the barrel that was hit
  // first.
  auto plays = m.plays(plat::AudioEventKind::Play, "Boom");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].source, "First");
}

TEST(Barrel, SecondShotDoesNothingButAddsItsSoundReleaseAgain) {
  BarrelMap m;
  auto& camera = m.camera();
  Barrel& b = m.barrel("Barrel", {0, 0, 0});
  m.person("Guard", {2, 0, 0}, 0, true);
  m.steps(1);
  b.setBarrelDastroyed(true);
  b.setBarrelDastroyed(true);
  EXPECT_EQ(camera.achivedPoints, 100);
  EXPECT_EQ(m.plays(plat::AudioEventKind::Play, "Boom").size(), 1u);
  EXPECT_EQ(m.runner.RemoveAllAudioSistemDel.size(), 2u);
  // Two release handlers are registered for the same clip and both run here, so releasing must
  // tolerate a clip that has been released already.
  m.runner.RemoveAllAudioSistemDel.invoke();
  EXPECT_FALSE(m.boom.isDataLoaded());
}

TEST(Barrel, SilentWhenSoundsAreOffAndHarmlessWithoutAPlayerCamera) {
  BarrelMap m;
  m.runner.sound = false;
  Barrel& b = m.barrel("Barrel", {0, 0, 0});
  // The guard is only 2 away, well inside the radius that kills at 7 in the first test. It
  // survives because there is no player camera, while the barrel itself is still destroyed.
  Person& guard = m.person("Guard", {2, 0, 0}, 0, true);
  m.steps(1);
  b.setBarrelDastroyed(true);
  EXPECT_TRUE(m.plays(plat::AudioEventKind::Play).empty());
  EXPECT_FALSE(guard.isDead);
  EXPECT_TRUE(b.barrelDestroyed);
}

// A housing with the animator holds two children, the box with the component under test and its
// cover. The street light stands apart and is tied to the box only through the lights list.
struct BoxMap : Map {
  plat::Material burnt{"Burnt"};
  plat::AnimatorController panel{"Panel"};
  plat::GameObject& spark = world.createTemplate("Spark");
  plat::GameObject* housing = nullptr;
  plat::GameObject* lamp = nullptr;

  ElectricBox& electricBox(Vec3 pos) {
    panel.clips = {{"Idle", 1, true, {}}, {"Blown", 1, false, {}}};
    // The state is named ElectricBox while the clip it plays is named Blown. The test looks for
    // the state name, so renaming the clip alone does no harm.
    panel.states = {{"Idle", "Idle", 1}, {"ElectricBox", "Blown", 1}};
    housing = &object("Housing", pos);
    housing->addComponent<plat::Animator>().setController(&panel);
    // The box is created before the cover, which makes it child 0 and the cover child 1. The
    // material check below relies on this order.
    plat::GameObject& b = object("Box", pos, &housing->transform());
    b.addComponent<plat::MeshRenderer>();
    object("Cover", pos, &housing->transform()).addComponent<plat::MeshRenderer>();
    lamp = &object("StreetLight", pos + Vec3{0, 5, 0});
    lamp->addComponent<plat::Light>();
    auto& e = b.addComponent<ElectricBox>();
    e.particle = &spark;
    e.destroyedMat = &burnt;
    e.lights.emplace_back(lamp);
    return e;
  }
};

TEST(ElectricBox, ShocksPeopleAtItsHeightSparksAndSendsTheNearestGuard) {
  BoxMap m;
  auto& camera = m.camera();
  ElectricBox& e = m.electricBox({0, 0, 0});
  Person& near = m.person("Near", {2, 0, 0}, 0);    // body at 1: inside 0.5 .. 2.5
  Person& above = m.person("Above", {2, 3, 0}, 1);  // body at 4: too high, though in the radius
  Person& guard = m.person("Guard", {30, 0, 0}, 2, true);
  // This guard is about 127 from the box and the other one 30. Only the nearer may be sent, and
  // the target it gets is the position of the box.
  Person& farGuard = m.person("FarGuard", {90, 0, 90}, 3, true);
  m.steps(1);

  e.setElectricBoxDestroyed();
  EXPECT_TRUE(near.isDead);
  EXPECT_FALSE(above.isDead);
  EXPECT_EQ(camera.achivedPoints, 100);
  EXPECT_EQ(camera.popups, (std::vector<std::string>{"Accident: 100 points"}));
  EXPECT_EQ(guard.lookedAt, (std::vector<Vec3>{{0, 0, 0}}));
  EXPECT_TRUE(farGuard.lookedAt.empty());
  EXPECT_EQ(e.object().getComponent<plat::Renderer>()->sharedMaterial(), &m.burnt);
  // Child 1 is the cover: the burnt material goes to the renderers of the whole housing, not just
  // to the box that has the component.
  EXPECT_EQ(m.housing->transform().child(1).object().getComponent<plat::Renderer>()->sharedMaterial(),
            &m.burnt);
  plat::Transform* sparks = e.transform().find("Spark(Clone)");
  ASSERT_NE(sparks, nullptr);
  EXPECT_FLOAT_EQ(sparks->position().y, 0.5f);
  // The animator changes state while the engine steps, so the new state is read after a step and
  // not straight after the call.
  m.steps(1);
  EXPECT_EQ(m.housing->getComponent<plat::Animator>()->currentState(), "ElectricBox");
  m.seconds(1.1f);
  EXPECT_EQ(e.transform().find("Spark(Clone)"), nullptr);

  e.setElectricBoxDestroyed();  // once only
  EXPECT_EQ(guard.lookedAt.size(), 1u);
}

TEST(ElectricBox, PutsOutTheLightsThreeTimesInTen) {
  // Over many seeds the lights go out in about three blown boxes of ten (90 of 300 expected; a
  // rule of two or four in ten lands far outside the band).
  int out = 0;
  const int boxes = 300;
  for (std::uint64_t seed = 1; seed <= std::uint64_t(boxes); ++seed) {
    BoxMap m;
    m.camera();
    ElectricBox& e = m.electricBox({0, 0, 0});
    m.steps(1);
    // Seeding comes after the map is built and stepped, so the draw depends on the seed and the
    // blown box alone. The seeds are fixed, which makes the count the same on each run.
    plat::Random::seed(seed);
    ASSERT_TRUE(m.lamp->getComponent<plat::Light>()->isOn());
    e.setElectricBoxDestroyed();
    if (!m.lamp->getComponent<plat::Light>()->isOn()) ++out;
  }
  // The band is 90 plus or minus 20. A rule of two in ten would give about 60 and four in ten
  // about 120, both outside it.
  EXPECT_GE(out, 70);
  EXPECT_LE(out, 110);
}

struct WindowMap : Map {
  plat::GameObject& hole = world.createTemplate("GlassHole");
  plat::GameObject& shards = world.createTemplate("Shards");
  plat::GameObject* house = nullptr;

  window& pane(Vec3 pos) {
    house = &object("House", {0, 0, 0});
    // The window hangs under a house because the shards are placed beside it under the same
    // parent. As children of the window they would vanish when it is switched off.
    plat::GameObject& w = object("Window", pos, &house->transform());
    w.transform().setLocalScale({3, 1.5f, 1});
    w.setTag("Window");
    auto& c = w.addComponent<window>();
    c.brokenWindow = &shards;
    return c;
  }
};

TEST(Window, ThreeHitsMarkTheGlassTheFourthShattersIt) {
  WindowMap m;
  window& w = m.pane({0, 2, 10});
  m.steps(1);
  plat::RaycastHit hit;
  hit.point = {0.2f, 2.1f, 10};
  hit.normal = {0, 0, -1};
  for (int i = 0; i < 3; ++i) w.setWindowDastroyed(w.object(), &m.hole, hit);
  ASSERT_EQ(w.transform().childCount(), 3);
  plat::Transform& mark = w.transform().child(0);
  EXPECT_EQ(mark.object().name(), "GlassHole(Clone)");
  // The mark sits 0.01 off the glass along the normal, 10 - 0.01 = 9.99, so that it does not lie
  // in the same plane as the pane. It also sits 0.01 lower than the hit, 2.1 - 0.01 = 2.09.
  EXPECT_NEAR(mark.position().y, 2.09f, 1e-4f);
  EXPECT_NEAR(mark.position().z, 9.99f, 1e-4f);
  EXPECT_NEAR(plat::Vec3::distance(mark.forward(), {0, 0, -1}), 0, 1e-4f);
  EXPECT_TRUE(w.object().activeSelf());

  w.setWindowDastroyed(w.object(), &m.hole, hit);
  EXPECT_FALSE(w.object().activeSelf());
  EXPECT_FALSE(w.canDestroy);
  plat::Transform* broken = m.house->transform().find("Shards(Clone)");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->position(), (Vec3{0, 2, 10}));
  // The shards take the window's scale with width and height divided by three and the depth kept:
  // (3, 1.5, 1) becomes (1, 0.5, 1).
  EXPECT_NEAR(broken->localScale().x, 1, 1e-5f);
  EXPECT_NEAR(broken->localScale().y, 0.5f, 1e-5f);
  EXPECT_NEAR(broken->localScale().z, 1, 1e-5f);

  // The window is only switched off when it shatters and is destroyed later. The reference turns
  // false at that point, which the last check uses in place of touching a dead object.
  plat::Ref<window> alive(w);
  w.setWindowDastroyed(w.object(), &m.hole, hit);  // no more hits
  // The fifth call returns before it counts, since canDestroy is already false, so the counter
  // stays at the four hits that shattered the pane.
  EXPECT_EQ(w.windowHitCount, 4);
  m.seconds(1.1f);
  EXPECT_EQ(m.house->transform().find("Shards(Clone)"), nullptr);
  EXPECT_FALSE(alive);
}

TEST(Lamp, GoesOutFallsDrawsTheNearestGuardAndIsRemoved) {
  Map m;
  plat::Material broken{"BrokenLamp"};
  plat::GameObject& lamp = m.object("Lamp", {0, 6, 0});
  lamp.setTag("Lamp");
  lamp.addComponent<plat::MeshRenderer>();
  lamp.addComponent<plat::BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
  // Kinematic until it is hit, so the lamp hangs still. The drop below 5 later shows that the hit
  // has released it.
  lamp.addComponent<plat::Rigidbody>().setKinematic(true);
  plat::GameObject& bulb = m.object("Bulb", {0, 5.8f, 0}, &lamp.transform());
  bulb.addComponent<plat::Light>().setType(plat::LightType::Point);
  auto& l = lamp.addComponent<hitLamp>();
  l.lamp = &bulb;
  l.destroyedMat = &broken;
  Person& guard = m.person("Guard", {10, 0, 0}, 0, true);
  m.steps(1);

  l.destroyLamp();
  EXPECT_FALSE(bulb.getComponent<plat::Light>()->isOn());
  EXPECT_EQ(lamp.getComponent<plat::Renderer>()->sharedMaterial(), &broken);
  // The guard is sent to where the lamp hung when it was hit, at height 6, not to where it lands.
  EXPECT_EQ(guard.lookedAt, (std::vector<Vec3>{{0, 6, 0}}));
  m.seconds(1);
  EXPECT_LT(lamp.transform().position().y, 5.f);  // falling
  l.destroyLamp();                                // a second hit while it falls
  EXPECT_EQ(guard.lookedAt.size(), 1u);
  plat::Ref<plat::GameObject> alive(lamp);
  // Together with the second above this is 5.1 s after the first hit. The second hit at 1 s must
  // not put off the removal.
  m.seconds(4.1f);
  EXPECT_FALSE(alive);
}

struct DropMap : Map {
  DropObject& hanging(Vec3 pos) {
    plat::GameObject& o = object("Crate", pos);
    o.setTag("DropObject");
    o.addComponent<plat::Rigidbody>().setKinematic(true);
    o.addComponent<plat::BoxCollider>().setSize({1, 1, 1});
    // As a trigger the crate reports what it touches without being stopped or pushed by it, so it
    // can overlap a head while it hangs.
    o.getComponent<plat::BoxCollider>()->setTrigger(true);
    return o.addComponent<DropObject>();
  }
};

TEST(DropObject, KillsOnlyAfterItWasShotAndDropped) {
  DropMap m;
  auto& camera = m.camera();
  // The crate hangs low enough to touch the head of a person walking under it.
  DropObject& d = m.hanging({0, 2.2f, 0});
  Person& walker = m.person("Walker", {0, 0, 0}, 4);
  m.seconds(1);
  EXPECT_FALSE(walker.isDead);  // hanging, not shot: harmless

  d.onDropObjectHit();
  EXPECT_FALSE(d.getComponent<plat::Rigidbody>()->isKinematic());
  // It is already around the head: step away and back under so the fall meets the head anew.
  walker.transform().setPosition({5, 0, 0});
  m.steps(1);
  walker.transform().setPosition({0, 0, 0});
  // The crate is lifted to 4 and its speed cleared, because it has already been falling for a
  // step. It then drops onto the head from a known height and from rest.
  d.transform().setPosition({0, 4, 0});
  d.getComponent<plat::Rigidbody>()->setVelocity({0, 0, 0});
  m.seconds(1);
  EXPECT_TRUE(walker.isDead);
  EXPECT_EQ(camera.achivedPoints, 100);
  EXPECT_EQ(camera.popups, (std::vector<std::string>{"Accident: 100 points"}));
  EXPECT_EQ(m.runner.achived, (std::vector<int>{4}));
  // With its collider gone the crate cannot touch another person on the rest of its way down.
  EXPECT_EQ(d.getComponent<plat::BoxCollider>(), nullptr);
  plat::Ref<DropObject> alive(d);
  m.seconds(4);
  EXPECT_TRUE(alive);  // 5 s after the head, not yet
  // The head was met at some moment in the second before the checks. The crate is thus 4 to 5 s
  // past it above and 5.1 to 6.1 s here, on either side of the 5 s delay.
  m.seconds(1.1f);
  EXPECT_FALSE(alive);
}

TEST(DropObject, AWallEndsTheFallWithoutScoring) {
  DropMap m;
  auto& camera = m.camera();
  m.box("Floor", {0, 0, 0}, {10, 0.2f, 10}, false).object().setTag("Wall");
  DropObject& d = m.hanging({0, 3, 0});
  m.steps(1);
  d.onDropObjectHit();
  // The underside of the crate starts at 2.5 and the top of the floor is at 0.1. Falling 2.4 takes
  // about 0.7 s under normal gravity, so 1.5 s covers the contact with time to spare.
  m.seconds(1.5f);
  EXPECT_EQ(d.getComponent<plat::BoxCollider>(), nullptr);
  EXPECT_EQ(camera.achivedPoints, 0);
  plat::Ref<DropObject> alive(d);
  m.seconds(5);
  EXPECT_FALSE(alive);
}

TEST(DestroyTargetOnHit, RemovesWholePeopleAndNothingElse) {
  Map m;
  m.box("Cliff", {0, 0, 0}, {4, 4, 4}, true).object().addComponent<DestroyTargetOnHit>();
  Person& p = m.person("Walker", {0, 0, 0}, 0);
  // The crate also stands inside the volume and has a collider and a rigidbody, so it can touch
  // the volume just as the person does. It stays because it is not part of a person.
  plat::GameObject& crate = m.object("Crate", {0, 1, 0});
  crate.addComponent<plat::BoxCollider>();
  crate.addComponent<plat::Rigidbody>().setKinematic(true);
  plat::Ref<Person> ref(p);
  m.steps(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(crate.alive());
}

}  // namespace
