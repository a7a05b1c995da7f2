#include "mission_play.h"

#include <algorithm>

#include "apps/sniper/play_setup.h"
#include "components.h"
#include "content_guard.h"
#include "game/mission/game_runner.h"
#include "game/profile/data.h"
#include "game/profile/save_and_load_data.h"
#include "game/targets/ports/targets_names.h"
#include "game/targets/target2.h"
#include "game/workshop/item_info_component.h"
#include "platform/content/content.h"
#include "platform/core/application.h"

namespace {
// The player's settings of the local file in the data folder, or the defaults of a fresh device
// (a run without a data folder has no file).
GameSettings localSettings() {
  const std::filesystem::path& path = plat::Application::dataPath();
  if (path.empty()) return Data{}.toSettings();
  plat::DataFolder folder(path);
  return SaveAndLoadData::LoadData(folder).value_or(Data{}).toSettings();
}

bool readOffer(const Options& options, play::PlayOptions& play, std::ostream& err) {
  if (options.offer) {
    std::string error;
    play.offer = play::parseOfferSpec(*options.offer, error);
    if (!play.offer) {
      err << "sniper: --offer: " << error << "\n";
      return false;
    }
  }
  return true;
}

// The catalogue's rifle of that file or display name; with an empty name the starter rifle (the
// lowest bench level, file order between equals).
std::optional<itemInfo> catalogueRifle(const plat::Content& content, const std::string& name) {
  const itemInfoComponent* best = nullptr;
  for (const itemInfoComponent* c : content.loadAllTemplatesWith<itemInfoComponent>("ShopGuns")) {
    if (!name.empty()) {
      if (c->object().name() == name || c->info.name == name) return c->info;
      continue;
    }
    int level = c->info.prchedMechanicLevel;
    if (level >= 1 && (!best || level < best->info.prchedMechanicLevel)) best = c;
  }
  if (best) return best->info;
  return std::nullopt;
}
// An offer on a map without a runner, or without the person an objective names, would run
// unwinnable: say so and refuse instead.
bool missionCanBePlayed(plat::World& world, const play::PlayOptions& play, const std::string& scene,
                        std::ostream& err) {
  // A scene played without an offer is only looked at.
  if (!play.offer) return true;
  if (!world.findObjectOfType<GameRunner>()) {
    err << "sniper: scene " << scene
        << " has no mission runner (GameRunner): it cannot be played as a mission\n";
    return false;
  }
  std::vector<Target2*> people = world.findObjectsOfType<Target2>();
  for (const MissionInfo& m : play.offer->missions) {
    if (m.missinonsInfo != MissionInfo::missions::killTarget) continue;
    bool there =
        std::any_of(people.begin(), people.end(), [&](Target2* t) { return t->targetName == m.nameTarget; });
    if (!there) {
      err << "sniper: scene " << scene << " has no " << TargetsNames::displayName(m.nameTarget)
          << ", the offer's named target\n";
      return false;
    }
  }
  return true;
}

}  // namespace

bool startContentMission(plat::headless::EngineLoop& engine, const Options& options, const std::string& scene,
                         std::ostream& err) {
  play::PlayOptions play;
  if (!readOffer(options, play, err)) return false;
  play.settings = localSettings();
  plat::Content& content = *plat::Content::of(engine.world());
  if (auto rifle = catalogueRifle(content, options.rifle)) {
    play.rifle = *rifle;
  } else if (!options.rifle.empty()) {
    err << "sniper: --rifle: no rifle named " << options.rifle << " in ShopGuns/\n";
    return false;
  }
  registerAllComponents();
  play::setUpMission(engine, play, scene, guardedScene(content, scene, engine));
  return engine.stopReason() || missionCanBePlayed(engine.world(), play, scene, err);
}

void addMissionCommands(plat::headless::ScriptDriver& driver, plat::headless::EngineLoop& engine) {
  play::addPlayCommands(driver, engine);
}

void runMission(plat::headless::EngineLoop& engine, const Options& options, std::ostream& out) {
  engine.runFor(options.seconds);
  GameRunner* runner = engine.world().findObjectOfType<GameRunner>();
  out << "mission " << (runner ? enumNames(runner->runResult)[std::size_t(runner->runResult)] : "missing")
      << "\n";
}
