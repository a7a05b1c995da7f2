#pragma once
// Playing a mission map from the headless driver: the offer as a spec
// ("killTarget:Frank_Lee,kilInTime:30") or an offer ID, the rifle, and the driver commands
// `fire`, `reload` and `aim PATH`.
//
// The program wires `sniper --headless --scene Mountain --offer SPEC` as:
//   std::string err;
//   auto offer = play::parseOfferSpec(spec, err);                     // nullopt + err on a bad spec
//   play::setUpMission(engine, play::PlayOptions{*offer}, name, build);  // builds the scene now
//   play::addPlayCommands(driver, engine);

#include <optional>
#include <string>
#include <string_view>

#include "game/mission/mision_info_sc.h"
#include "game/profile/game_settings.h"
#include "game/workshop/item_info.h"
#include "platform/headless/engine_loop.h"
#include "platform/headless/script_driver.h"

namespace play {

// Objectives as kind[:parameter] joined by ",": killTarget:NAME, killAllBodyGuards,
// getXPoints:N, kilInTime:SECONDS, BodyGuardHeadShot, BodyGuardNoHeadShot, targetAtLast,
// killInBullets:N, NoZoom, NoHoldBreth, noReload; bodyguards:N for the offer's bodyguard count
// and night for a night offer. Main kinds (0 to 2) go first. A whole number instead is an offer ID: offer N
// of the generator (as `sniper offers` prints it with the same seed).
std::optional<MisionInfoSc> parseOfferSpec(std::string_view spec, std::string& error);

// The rifle used when none is given: damage 4, 880 m/s, a normal bullet, a magazine of 5.
itemInfo defaultRifle();
// The rifles the driver knows by name: "TrainingRifle" (the default), "TracerRifle" (tracer
// bullets), "PiercingRifle" (damage 6, armour-piercing bullets) and "SlowRifle" (damage 1,
// 300 m/s). nullopt for another name.
std::optional<itemInfo> rifleByName(std::string_view name);

struct PlayOptions {
  std::optional<MisionInfoSc> offer;  // none: the map runs without an offer
  itemInfo rifle = defaultRifle();
  std::optional<int> magazineBullets;
  GameSettings settings;
};

// A map built by `build` (a content scene such as "Mountain"): the offer and settings go to
// StaticValue, the scene's source becomes `build` followed by handing the rifle to
// the view controller (so a restart gets it too), and the scene is built now.
void setUpMission(plat::headless::EngineLoop& engine, const PlayOptions& options,
                  const std::string& sceneName, plat::World::SceneSource build);

// fire (ok true/false), reload, aim PATH (turns the firing rig so that the scope's ray meets the
// centre of the object's collider), aimed (the object the scope's ray meets and its distance),
// objectives (one line: state:text per objective), score.
void addPlayCommands(plat::headless::ScriptDriver& driver, plat::headless::EngineLoop& engine);

}  // namespace play
