#pragma once
// Small mission maps built in code: people and the runner as the map objects see them, the
// mission's view controller, and a physics world stepped one physics step per frame.
//
// The person and runner here implement the interfaces the map uses with the behaviour those
// components have in the game (a person dies once and turns its rigid bodies to physics; the
// runner's closest bodyguard is the nearest living one in range), keeping a log of what the map
// asked of them, so that each map object's own rules can be checked alone. The same objects
// with the real people and runner are played on MiniMap (tests/game/mission).

#include <string>
#include <vector>

#include "game/targets/ports/map_person.h"
#include "game/targets/ports/map_runner.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/world.h"
#include "tests/game/mission/mini_map/control_camera_stand_in.h"

namespace mapTest {

inline constexpr float kStep = 0.02f;

class Person final : public plat::ComponentT<Person>, public MapPerson {
 public:
  static constexpr std::string_view kTypeName = "TestPerson";
  bool isDead = false;
  int ID = 0;
  bool bodyguard = false;
  std::vector<std::string> calls;
  std::vector<plat::Vec3> lookedAt;

  int dieOperation(int hitInPart, bool checkMission, bool checkOnAnd) override {
    calls.push_back("dieOperation " + std::to_string(hitInPart) + (checkMission ? " 1" : " 0") +
                    (checkOnAnd ? " 1" : " 0"));
    for (auto* rb : object().getComponentsInChildren<plat::Rigidbody>(true)) rb->setKinematic(false);
    if (isDead) return 0;
    isDead = true;
    return 50;
  }
  void SetTargetSuspisiousAndGoToPoint(plat::Vec3 point) override { lookedAt.push_back(point); }
  plat::Routine targetOnGondola(float t) override {
    calls.push_back("targetOnGondola " + num(t));
    co_return;
  }
  plat::Routine targetOfGondola(float t) override {
    calls.push_back("targetOfGondola " + num(t));
    co_return;
  }
  plat::Routine setNextPointToGo(float t, int point) override {
    calls.push_back("setNextPointToGo " + num(t) + " " + std::to_string(point));
    co_return;
  }
  plat::Routine stopTargetForS(float t) override {
    calls.push_back("stopTargetForS " + num(t));
    co_return;
  }
  bool getIsDead() const override { return isDead; }
  void setIsDead(bool dead) override { isDead = dead; }
  int getID() const override { return ID; }

 private:
  static std::string num(float f) { return std::to_string(int(f)); }
};

class Runner final : public plat::ComponentT<Runner>, public MapRunner {
 public:
  static constexpr std::string_view kTypeName = "TestRunner";
  std::vector<plat::Ref<Person>> bodyguards;
  std::vector<int> achived, failed;
  bool sound = true;

  MapPerson* findClosestBodyguard(plat::Vec3 position, float minDistence) const override {
    Person* best = nullptr;
    float bestDistance = 0;
    for (auto& g : bodyguards) {
      if (!g || g->isDead) continue;
      const float d = plat::Vec3::distance(g->transform().position(), position);
      if (d <= minDistence && (!best || d <= bestDistance)) {
        best = g.get();
        bestDistance = d;
      }
    }
    return best;
  }
  void AchivedAllPoints(int ID) override { achived.push_back(ID); }
  void TargetDiedMissionFaild(int ID) override { failed.push_back(ID); }
  bool CanPlaySound() const override { return sound; }
};

struct Map {
  plat::World world{plat::WorldConfig{kStep}};
  plat::Scene& scene = world.createScene("Mountain");
  Runner& runner = world.createObjectIn(scene, "GameRunner").addComponent<Runner>();

  plat::GameObject& object(const std::string& name, plat::Vec3 pos, plat::Transform* parent = nullptr) {
    plat::GameObject& o = parent ? world.createObject(name, parent) : world.createObjectIn(scene, name);
    o.transform().setPosition(pos);
    return o;
  }
  ControlCameraStandIn& camera() {
    return object("ViewController", {0, 0, -50}).addComponent<ControlCameraStandIn>();
  }

  // A person standing at `feet`: the root tagged "Target", a "Body" box at 1 above the feet and a
  // "Head" sphere at 1.7, each with a kinematic rigid body as a ragdoll has.
  Person& person(const std::string& name, plat::Vec3 feet, int id, bool bodyguard = false) {
    plat::GameObject& root = object(name, feet);
    root.setTag("Target");
    auto& p = root.addComponent<Person>();
    p.ID = id;
    p.bodyguard = bodyguard;
    plat::GameObject& body = object("Body", feet + plat::Vec3{0, 1, 0}, &root.transform());
    body.setTag("Body");
    body.addComponent<plat::BoxCollider>().setSize({0.5f, 1, 0.3f});
    body.addComponent<plat::Rigidbody>().setKinematic(true);
    plat::GameObject& head = object("Head", feet + plat::Vec3{0, 1.7f, 0}, &root.transform());
    head.setTag("Head");
    head.addComponent<plat::SphereCollider>().setRadius(0.15f);
    head.addComponent<plat::Rigidbody>().setKinematic(true);
    if (bodyguard) runner.bodyguards.emplace_back(&p);
    return p;
  }
  plat::BoxCollider& box(const std::string& name, plat::Vec3 pos, plat::Vec3 size, bool trigger,
                         plat::Transform* parent = nullptr) {
    auto& c = object(name, pos, parent).addComponent<plat::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
  }
  void seconds(float s) { steps(int(s / kStep + 0.5f)); }
  double now() const { return world.clock().time; }
  std::vector<plat::AudioEvent> plays(plat::AudioEventKind kind, std::string_view clip = {}) {
    return plat::AudioSystem::of(world).find(kind, clip);
  }
};

}  // namespace mapTest
