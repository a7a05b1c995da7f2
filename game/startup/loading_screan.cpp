/*
 * Runs scene changes behind one screen. A change goes through begin, which empties the operation
 * list and shows the screen, then unload and load, which add to that list, then run, which hands
 * the list to the progress routine; that order must hold. The routine waits for the operations,
 * holds the screen, removes it and tells the current game runner and hub to start. The change_
 * counter lets only the newest change's routine get that far.
 */
#include "game/startup/loading_screan.h"

#include "game/hub/hub_links.h"
#include "game/mission/game_runner.h"
#include "game/profile/find.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"

void LoadingScrean::showLoadingScrean() {
  if (loadingScreanB || !loadingScrean) return;
  // Over every scene, and kept with the start scene while the others change underneath.
  plat::GameObject& shown = object().world()->instantiateIn(*object().scene(), *loadingScrean);
  loadingScreanB = shown;
  progresBar.reset();
  if (plat::Transform* bar = find::findChild("bar", shown.transform())) {
    progresBar = bar->object().getComponent<plat::Image>();
    if (progresBar) progresBar->setFillAmount(0);
  }
  plat::Transform* tips = find::findChild("LoadingScreenma", shown.transform());
  LoadingScrean* list = tips ? tips->object().getComponent<LoadingScrean>() : nullptr;
  if (!list || list->loadScreenText.empty()) return;
  // The last tip is never drawn; a single tip is still shown.
  int count = int(list->loadScreenText.size());
  int index = count == 1 ? 0 : plat::Random::rangeExclusive(0, count - 1);
  if (plat::GameObject* tip = list->loadScreenText[std::size_t(index)].get()) tip->setActive(true);
}

void LoadingScrean::begin(plat::GameObject* screen) {
  // A null screen keeps the template of the last change, which restartScene relies on.
  if (screen) loadingScrean = screen;
  finished = false;
  scenesLoading.clear();
  showLoadingScrean();
}

void LoadingScrean::unload(std::string_view name) {
  // A null operation is left out, because progress uses each entry without a check.
  if (auto op = object().world()->unloadScene(name)) scenesLoading.push_back(std::move(op));
}

void LoadingScrean::load(std::string_view name) {
  if (auto op = object().world()->loadSceneAdditive(name)) scenesLoading.push_back(std::move(op));
}

void LoadingScrean::loadGarageFromStart(plat::GameObject* screen, float t) {
  begin(screen);
  load("MainGarage");
  run(t);
}

void LoadingScrean::loadMap(plat::GameObject* screen, float t, std::string_view map) {
  begin(screen);
  unload("MainGarage");
  load(map);
  run(t);
}

void LoadingScrean::loadGarage(plat::GameObject* screen, std::string_view mapName, float t) {
  begin(screen);
  unload(mapName);
  load("MainGarage");
  run(t);
}

void LoadingScrean::loadStartSc(plat::GameObject* screen, float t) {
  begin(screen);
  plat::World& world = *object().world();
  // Names are collected before anything is unloaded, since unloading may shift the indexes; scene
  // 0 stays loaded.
  std::vector<std::string> above;
  for (int i = 1; i < world.sceneCount(); ++i) above.push_back(world.sceneAt(i).name());
  for (const std::string& name : above) unload(name);
  run(t);
}

void LoadingScrean::restartScene(std::string_view name, float t) {
  begin(nullptr);
  std::string scene(name);  // the caller's text may live in the scene being unloaded
  unload(scene);
  load(scene);
  run(t);
}

void LoadingScrean::run(float t) {
  changing_ = true;
  // The routine gets its own copy of the list, so a later begin can clear scenesLoading while it
  // is still waiting.
  startRoutine(progress(scenesLoading, t, ++change_));
}

void LoadingScrean::closeIdleScreen() {
  if (changing_) return;
  if (plat::GameObject* shown = loadingScreanB.get()) plat::destroy(*shown);
  loadingScreanB.reset();
  progresBar.reset();
}

void LoadingScrean::showProgress() {
  if (progresBar) progresBar->setFillAmount(totalProgres);
}

plat::Routine LoadingScrean::progress(std::vector<std::shared_ptr<plat::AsyncOp>> ops, float t,
                                      std::uint64_t change) {
  totalProgres = 0;
  for (const auto& op : ops) {
    while (!op->isDone()) {
      float sum = 0;
      for (const auto& o : ops) sum += o->progress();
      totalProgres = sum / float(ops.size());
      showProgress();
      co_await plat::nextFrame();
    }
  }
  if (change != change_) co_return;
  // totalProgres holds the last average taken before the operations finished, or 0 when there was
  // nothing to wait for, so `rest` is what the bar still lacks.
  float rest = 1 - totalProgres;
  if (GameRunner* runner = GameRunner::curent()) runner->StartGameAnimations(false);
  // Real seconds: a restart may come from a paused mission, whose game clock stands still.
  float hold = t + 1;
  // Only whole seconds are waited: a t of 2 gives a hold of 3 and three waits, a t of 0.5 gives
  // 1.5 and one wait.
  for (int k = 1; float(k) <= hold; ++k) {
    co_await plat::waitRealSeconds(1);
    if (change != change_) co_return;
    totalProgres += rest * float(k) / (hold + 1);
    showProgress();
  }
  if (plat::GameObject* shown = loadingScreanB.get()) plat::destroy(*shown);
  loadingScreanB.reset();
  progresBar.reset();
  // The flags are settled before the calls below, so a new change started from them would not have
  // its changing_ cleared here.
  finished = true;
  changing_ = false;
  if (GameRunner* runner = GameRunner::curent()) runner->StartGameAnimations(true);
  if (HubLinks* hub = HubLinks::current()) hub->StartAllAinmations();
}
