#pragma once
// A MiniMap run on the headless engine, with helpers to find people, aim and fire.

#include <functional>
#include <memory>
#include <string>

#include "apps/sniper/play_setup.h"
#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/geted_pointst_sc.h"
#include "game/mission/gun_script.h"
#include "game/targets/target2.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "tests/game/mission/mini_map/mini_map_setup.h"

struct PlayFixture {
  std::unique_ptr<plat::headless::Engine> engine;
  std::vector<std::string> popups;  // every popup line asked for, in order

  explicit PlayFixture(const std::string& offer, int magazine = 10, float damage = 4,
                       sameInfo::bullet kind = sameInfo::bullet::normal, GameSettings settings = {},
                       const std::function<void(plat::World&)>& beforeStart = {},
                       const std::function<void(plat::World&)>& beforeFirstFrame = {}) {
    plat::headless::EngineConfig c;
    c.seed = 7;
    engine = std::make_unique<plat::headless::Engine>(c);
    plat::Random::seed(7);
    play::PlayOptions o;
    if (!offer.empty()) {
      std::string err;
      o.offer = play::parseOfferSpec(offer, err);
    }
    o.rifle.damage = damage;
    o.rifle.bulletType = kind;
    o.magazineBullets = magazine;
    o.settings = settings;
    if (beforeStart) beforeStart(engine->world());
    play::setUpMiniMap(*engine, o);
    if (beforeFirstFrame) beforeFirstFrame(engine->world());
    if (auto* list = world().findObjectOfType<GetedPointstSc>())
      list->onAnnounced.add([this](std::string text) { popups.push_back(std::move(text)); });
    engine->step();
  }
  plat::World& world() { return engine->world(); }
  GameRunner& runner() { return *world().findObjectOfType<GameRunner>(); }
  ControlCamera& view() { return *world().findObjectOfType<ControlCamera>(); }
  gunScript& gun() { return *view().rifleScript(); }
  Target2* person(const std::string& name) {
    plat::GameObject* o = world().findByName(name);
    return o ? o->getComponent<Target2>() : nullptr;
  }
  void runFor(double s) { engine->runFor(s); }
  // Turns the rig so that the scope's ray meets p.
  void aimAt(plat::Vec3 p) {
    plat::GameObject* pivot = world().findWithTag("BipodRotationPoint");
    plat::Transform& cam = gun().tempPosScopeCAm->transform();
    for (int i = 0; i < 8; ++i)
      pivot->transform().setRotation(
          plat::Quat::fromToRotation(cam.forward(), (p - cam.position()).normalized()) *
          pivot->transform().rotation());
    plat::Physics::syncTransforms();
  }
  // Waits out the time between shots, aims, fires and lets the bullet arrive.
  bool fireAt(plat::Vec3 p) {
    runFor(2.05);
    aimAt(p);
    engine->step();
    aimAt(p);
    bool fired = view().Fire();
    runFor(0.5);
    return fired;
  }
  // Holds a person still at a place (agent off, no route), so a shot meets it where aimed.
  Target2& hold(const std::string& name, plat::Vec3 at) {
    Target2& t = *person(name);
    t.agent->setEnabled(false);
    t.transform().setPosition(at);
    t.lastVisitedPoint = -1;
    t.isMoving = false;
    t.pointsToVisit.clear();
    plat::Physics::syncTransforms();
    return t;
  }
  // The point at fraction f of the way from the scope to p.
  plat::Vec3 between(plat::Vec3 p, float f) {
    plat::Vec3 from = gun().tempPosScopeCAm->transform().position();
    return from + (p - from) * f;
  }
  plat::GameObject& surface(const char* name, const char* tag, plat::Vec3 at, plat::Vec3 size) {
    plat::GameObject& o = world().createObjectIn(*world().findScene("MiniMap"), name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<plat::BoxCollider>().setSize(size);
    plat::Physics::syncTransforms();
    return o;
  }
};
