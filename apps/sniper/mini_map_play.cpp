/*
 * Checks the offer and rifle options and builds the map when both are good; a script's play
 * commands or runMiniMap then drive it.
 */
#include "mini_map_play.h"

#include "components.h"
#include "game/mission/game_runner.h"
#include "game/mission/mini_map.h"
#include "game/mission/play_setup.h"

bool playsMiniMap(const Options& options) { return options.scene == minimap::kSceneName; }

bool startMiniMap(plat::headless::Engine& engine, const Options& options, std::ostream& err) {
  play::PlayOptions play;
  if (options.offer) {
    std::string error;
    play.offer = play::parseOfferSpec(*options.offer, error);
    if (!play.offer) {
      err << "sniper: --offer: " << error << "\n";
      return false;
    }
  }
  // Without a named rifle, play.rifle keeps the default of PlayOptions.
  if (!options.rifle.empty()) {
    auto rifle = play::rifleByName(options.rifle);
    if (!rifle) {
      err << "sniper: --rifle: no rifle named " << options.rifle << "\n";
      return false;
    }
    play.rifle = *rifle;
  }
  // Reached after both options have passed, so a refused one leaves the engine untouched.
  registerAllComponents();
  play::setUpMiniMap(engine, play);
  return true;
}

void addMiniMapCommands(plat::headless::ScriptDriver& driver, plat::headless::Engine& engine) {
  play::addPlayCommands(driver, engine);
}

void runMiniMap(plat::headless::Engine& engine, const Options& options, std::ostream& out) {
  engine.runFor(options.seconds);
  GameRunner* runner = engine.world().findObjectOfType<GameRunner>();
  // The result's numeric value is the index into its name table; without a runner the line reads
  // "mission missing".
  out << "mission " << (runner ? enumNames(runner->runResult)[std::size_t(runner->runResult)] : "missing")
      << "\n";
}
