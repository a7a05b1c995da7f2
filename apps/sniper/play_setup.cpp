/*
 * Prepares a mission map and gives a script driver the commands to play it. parseOfferSpec and
 * rifleByName turn text into the offer and the rifle that go into PlayOptions. setUpMission stores
 * the offer and settings in StaticValue, then registers and builds the scene with the rifle handed
 * to its view controller. The commands from addPlayCommands look up the view, rifle and runner in
 * the world when they are called, so they work on what the scene holds at that moment.
 */
#include "apps/sniper/play_setup.h"

#include <charconv>

#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/gun_script.h"
#include "game/mission/mission_creator_script.h"
#include "game/mission/play_enum_names.h"
#include "game/profile/static_value.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/registry.h"

using plat::Vec3;
using Result = plat::headless::ScriptDriver::Result;

namespace play {
namespace {

// Refuses empty text, trailing characters and values beyond int. A minus sign is accepted, so
// callers check for negative numbers themselves.
std::optional<int> wholeNumber(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<MissionInfo::missions> kindByName(std::string_view name) {
  // Searches by comparing with kindName for the values 0 to 10; a kind numbered above 10 would not
  // be found until this bound is raised.
  for (int k = 0; k <= 10; ++k)
    if (MissionInfo::kindName(MissionInfo::missions(k)) == name) return MissionInfo::missions(k);
  return std::nullopt;
}

std::optional<TargetsNames::name> targetByName(std::string_view name) {
  auto names = enumNames(TargetsNames::name{});
  // The position in the list is used as the enum value, so the names must be in value order. Entry
  // 0 is left out and cannot be chosen by name.
  for (std::size_t i = 1; i < names.size(); ++i)
    if (names[i] == name) return TargetsNames::name(int(i));
  return std::nullopt;
}

ControlCamera* viewController(plat::World& w) { return w.findObjectOfType<ControlCamera>(); }

// How fast an object moves now: the walk of the nearest navigation agent at or above it (a
// person's body parts ride on the person's agent), or the velocity of a body under physics;
// zero for anything else.
Vec3 velocityOf(plat::GameObject& o) {
  // On one object the agent is preferred to the body. A disabled agent, or a body that is disabled
  // or kinematic, does not end the search; it goes on with the parent.
  for (plat::GameObject* p = &o; p; p = p->parentObject()) {
    if (auto* agent = p->getComponent<plat::NavAgent>(); agent && agent->isActiveAndEnabled())
      return agent->desiredVelocity();
    if (auto* body = p->getComponent<plat::Rigidbody>();
        body && body->isActiveAndEnabled() && !body->isKinematic())
      return body->velocity();
  }
  return {};
}

}  // namespace

std::optional<MisionInfoSc> parseOfferSpec(std::string_view spec, std::string& error) {
  // A spec that is a number as a whole is an ID, so "-1" is reported as out of range and not as an
  // unknown objective.
  if (auto id = wholeNumber(spec)) {
    if (*id < 0 || *id >= MissionCreatorScript::missionsCount) {
      error = "offer ID out of range 0-999";
      return std::nullopt;
    }
    MissionCreatorScript creator;
    // Offers are generated in sequence, so those before the wanted one have to be made as well: ID
    // 3 generates four offers and takes the last.
    auto offers = creator.setMissions(*id + 1);
    return offers[std::size_t(*id)];
  }
  MisionInfoSc offer;
  std::vector<MissionInfo> mains, subs;
  std::size_t at = 0;
  // The bound includes the end of the text, and the last item sets at one past it to finish. In
  // "a,b" at goes 0, 2, 4; a trailing comma or an empty spec yields an empty item, which is
  // skipped.
  while (at <= spec.size()) {
    std::size_t comma = spec.find(',', at);
    std::string_view item =
        spec.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    at = comma == std::string_view::npos ? spec.size() + 1 : comma + 1;
    if (item.empty()) continue;
    std::size_t colon = item.find(':');
    // Without a colon, find gives npos and substr takes the whole item as the name, leaving the
    // parameter empty.
    std::string_view name = item.substr(0, colon);
    std::string_view arg = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    if (name == "night") {
      offer.DayOrNight = false;
      continue;
    }
    if (name == "bodyguards") {
      auto n = wholeNumber(arg);
      if (!n || *n < 0) {
        error = "bodyguards needs a count";
        return std::nullopt;
      }
      offer.BodyGuardsOnMap = *n;
      continue;
    }
    auto kind = kindByName(name);
    if (!kind) {
      error = "unknown objective kind: " + std::string(name);
      return std::nullopt;
    }
    MissionInfo m;
    m.missinonsInfo = *kind;
    using K = MissionInfo::missions;
    if (*kind == K::killTarget) {
      auto t = targetByName(arg);
      if (!t) {
        error = "killTarget needs a target name";
        return std::nullopt;
      }
      m.nameTarget = *t;
    } else if (*kind == K::getXPoints || *kind == K::kilInTime || *kind == K::killInBullets) {
      // The three numeric kinds share this check, and the number then goes into the field that
      // belongs to the kind. Zero is accepted.
      auto n = wholeNumber(arg);
      if (!n || *n < 0) {
        error = std::string(name) + " needs a whole number";
        return std::nullopt;
      }
      (*kind == K::getXPoints ? m.pointsToGet : *kind == K::kilInTime ? m.timeInSec : m.bulletReq) = *n;
    }
    (int(*kind) < MissionInfo::missionsToSelectCount ? mains : subs).push_back(m);
  }
  // A spec holding just "night" or "bodyguards:2" ends up here, as neither adds an objective.
  if (mains.empty() && subs.empty()) {
    error = "the offer has no objective";
    return std::nullopt;
  }
  // The count marks where the main objectives end in the joined list. Two subs followed by a main
  // in the spec become main, sub, sub with a count of 1; within a group the order of the spec is
  // kept.
  offer.mainMissionCount = int(mains.size());
  offer.missions = mains;
  offer.missions.insert(offer.missions.end(), subs.begin(), subs.end());
  // Award and title are worked out on the offer itself, so they come after its objectives, count
  // and light have been filled in.
  auto award = offer.GetMissionAward();
  offer.money = award.award;
  offer.getXp = award.xp;
  offer.GetTitle();
  return offer;
}

itemInfo defaultRifle() {
  itemInfo r;
  r.name = "TrainingRifle";
  r.damage = 4;
  r.bulletSpeedMs = 880;
  r.bulletType = sameInfo::bullet::normal;
  r.bulletsInMag = "5";
  return r;
}

std::optional<itemInfo> rifleByName(std::string_view name) {
  // Starts from the default, and the branches change just what differs: PiercingRifle has damage 6
  // but keeps 880 m/s and the magazine of 5.
  itemInfo r = defaultRifle();
  if (name == "TrainingRifle") return r;
  r.name = std::string(name);
  if (name == "TracerRifle") {
    r.bulletType = sameInfo::bullet::tracer;
  } else if (name == "PiercingRifle") {
    r.damage = 6;
    r.bulletType = sameInfo::bullet::armorPiercing;
  } else if (name == "SlowRifle") {
    r.damage = 1;
    r.bulletSpeedMs = 300;
  } else {
    return std::nullopt;
  }
  return r;
}

void setUpMission(plat::headless::EngineLoop& engine, const PlayOptions& options,
                  const std::string& sceneName, plat::World::SceneSource build) {
  plat::World& w = engine.world();
  // Set before the scene is built, so that objects created by the build can already read them.
  StaticValue::missionInfo = options.offer;
  StaticValue::gameSet = options.settings;
  // The rifle and magazine are copied into the source because it runs again on a restart, when
  // options may no longer exist.
  auto withRifle = [build = std::move(build), rifle = options.rifle, mag = options.magazineBullets](
                       plat::World& world, plat::Scene& scene) {
    // Has to run first: the view controller is looked up among the objects it creates. A scene
    // without one is left as built.
    build(world, scene);
    if (auto* v = viewController(world)) {
      v->rifle = rifle;
      v->magazineBullets = mag;
      // No loading screen runs the opening here: the hands come up as the map starts.
      v->showHandsOnStart = true;
    }
  };
  // The same source is registered for later loads and run directly for this first one, so both
  // give the same map.
  w.registerScene(sceneName, withRifle);
  withRifle(w, w.createScene(sceneName));
}

void addPlayCommands(plat::headless::ScriptDriver& driver, plat::headless::EngineLoop& engine) {
  // The commands keep this pointer, and some also keep references to the driver or engine, so both
  // must outlive their use.
  plat::World* w = &engine.world();
  driver.addCommand("fire", [w](const std::vector<std::string>&) {
    auto* v = viewController(*w);
    if (!v) return Result::failure("no mission view");
    // A refused shot is still a successful command that answers "false"; failure is kept for a
    // scene with no mission view.
    return Result::success(v->Fire() ? "true" : "false");
  });
  driver.addCommand("reload", [w](const std::vector<std::string>&) {
    auto* v = viewController(*w);
    if (!v) return Result::failure("no mission view");
    return Result::success(v->Reload() ? "true" : "false");
  });
  driver.addCommand("aim", [w, &driver](const std::vector<std::string>& a) {
    bool lead = a.size() == 2 && a[1] == "lead";
    if (a.empty() || a.size() > 2 || (a.size() == 2 && !lead))
      return Result::failure("usage: aim PATH [lead]");
    plat::GameObject* target = driver.resolve(a[0]);
    if (!target) return Result::failure("no object at " + a[0]);
    auto* v = viewController(*w);
    gunScript* gun = v ? v->rifleScript() : nullptr;
    plat::GameObject* pivot = w->findWithTag("BipodRotationPoint");
    if (!gun || !gun->tempPosScopeCAm || !pivot) return Result::failure("no firing rig");
    // A collider's centre is given in the object's own space and is mapped to the world; an object
    // without a collider is aimed at by its position.
    Vec3 centre = target->transform().position();
    if (auto* c = target->getComponent<plat::Collider>())
      centre = target->transform().transformPoint(c->center());
    // Leading: where the object will be when a shot fired now strikes. The rifle's flight time
    // comes from the distance the scope measured in the last frame, so turning the rig does not
    // change it before the next frame: the intercept is exact for a `fire` right after.
    if (lead) centre = centre + velocityOf(*target) * gun->flightTime();
    plat::Transform& cam = gun->tempPosScopeCAm->transform();
    // Turning the pivot can also move the camera, which changes the direction to the target.
    // Position and direction are therefore read afresh in each of the eight rounds, so that the
    // remaining error shrinks.
    for (int i = 0; i < 8; ++i) {
      Vec3 want = (centre - cam.position()).normalized();
      pivot->transform().setRotation(plat::Quat::fromToRotation(cam.forward(), want) *
                                     pivot->transform().rotation());
    }
    // Brings physics up to date with the turned rig, so that a ray cast by the next command does
    // not meet colliders in their old place.
    plat::Physics::syncTransforms();
    return Result::success();
  });
  // Steps until the run has ended and its won or lost window is open; answers won or lost.
  driver.addCommand("wait-end", [w, &engine](const std::vector<std::string>& a) {
    if (a.size() > 1) return Result::failure("usage: wait-end [SECONDS]");
    double limit = 60;
    if (!a.empty()) {
      auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), limit);
      if (ec != std::errc() || end != a[0].data() + a[0].size() || limit < 0)
        return Result::failure("\"" + a[0] + "\" is not a number of seconds");
    }
    plat::Ref<GameRunner> runner(w->findObjectOfType<GameRunner>());
    if (!runner) return Result::failure("no mission runner");
    // A runner that has gone is looked up again, so a restart during the wait is followed. With no
    // runner in the world the answer is false and the wait goes on.
    auto ended = [&] {
      if (!runner) runner = w->findObjectOfType<GameRunner>();  // a restarted run
      return runner && runner->runResult != GameRunner::runEnd::running;
    };
    // A run that is already over is answered at once, without stepping the engine.
    if (!ended() && !engine.runUntil(ended, limit))
      return Result::failure("the mission did not end in " + std::to_string(int(limit)) + " s");
    return Result::success(std::string(enumNames(runner->runResult)[std::size_t(runner->runResult)]));
  });
  driver.addCommand("aimed", [w](const std::vector<std::string>&) {
    auto* v = viewController(*w);
    gunScript* gun = v ? v->rifleScript() : nullptr;
    if (!gun || !gun->tempPosScopeCAm) return Result::failure("no firing rig");
    plat::Transform& cam = gun->tempPosScopeCAm->transform();
    auto hit = plat::Physics::raycast(cam.position(), cam.forward());
    // A ray that meets nothing is a valid answer, not a failed command.
    if (!hit) return Result::success("nothing");
    plat::GameObject& o = hit->object();
    std::string path = o.name();
    // Walks up to the root and puts the parents in front, giving for example "Guard/Body/Head 412
    // m". The cast drops the fraction, so 412.9 also reads 412.
    for (plat::Transform* p = o.transform().parent(); p; p = p->parent())
      path = p->object().name() + "/" + path;
    return Result::success(path + " " + std::to_string(int(hit->distance)) + " m");
  });
  driver.addCommand("objectives", [w](const std::vector<std::string>&) {
    GameRunner* r = w->findObjectOfType<GameRunner>();
    if (!r) return Result::failure("no mission runner");
    // Indexed by objectiveState, so the order matters here. Two objectives come out as "open:first
    // text; ticked:second text", and an empty list gives an empty answer.
    static constexpr const char* kState[] = {"open", "ticked", "failed"};
    std::string out;
    for (int i = 0; i < int(r->missionAchived.size()); ++i) {
      if (i) out += "; ";
      out += std::string(kState[r->objectiveState(i)]) + ":" + r->objectiveText(i);
    }
    return Result::success(out);
  });
  driver.addCommand("score", [w](const std::vector<std::string>&) {
    auto* v = viewController(*w);
    if (!v) return Result::failure("no mission view");
    return Result::success(std::to_string(v->achivedPoints));
  });
}

}  // namespace play
