// The windows the start controller shows over any scene (connection error, sign-in failure), the
// scene switches under the loading screen, and the advert counter.

#include "game/hub/hub_links.h"
#include "game/mission/game_runner.h"
#include "game/profile/find.h"
#include "game/startup/start_scean_game_runner.h"
#include "game/ui/advert_hook.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

namespace {

plat::Button* reconnectControl(plat::GameObject* window) {
  if (!window) return nullptr;
  plat::Transform* t = find::findChild("RecconectButton", window->transform());
  return t ? t->object().getComponent<plat::Button>() : nullptr;
}

}  // namespace

plat::GameObject* StartSceanGameRunner::errorWindowParent() const {
  if (plat::GameObject* panel = canvasBackground.get()) return panel;
  if (HubLinks* hub = HubLinks::current())
    if (plat::GameObject* canvas = hub->safeCanvas()) return canvas;
  if (GameRunner* runner = GameRunner::curent()) return runner->SafePanelOnCanvas.get();
  return nullptr;
}

plat::Routine StartSceanGameRunner::errorWindowWhenPossible() {
  while (!errorWindowParent()) co_await plat::nextFrame();
  if (sd && sd->ConnectionErrorStop && !connectionErrorWindowB) ConnectionError();
}

void StartSceanGameRunner::ConnectionError() {
  // On the start screen the loading screen shown for the chain would cover the window.
  if (canvasBackground && loading) loading->closeIdleScreen();
  if (!connectionErrorWindowB) {
    plat::GameObject* parent = errorWindowParent();
    if (!parent) {
      // Between scenes: the window comes with the next scene, or the broken connection would
      // go unseen and nothing would be saved until the next start.
      if (!errorWindowWaiting_.running()) errorWindowWaiting_ = startRoutine(errorWindowWhenPossible());
    } else if (!canvasBackground) {
      if (HubLinks* hub = HubLinks::current()) hub->setInputLocked(true);
    }
    if (parent && connectionErrorWindow) {
      connectionErrorWindowB = object().world()->instantiate(*connectionErrorWindow, &parent->transform());
      if (plat::Button* b = reconnectControl(connectionErrorWindowB.get())) {
        b->onClick.removeAll();
        b->onClick.add([me = plat::Ref<StartSceanGameRunner>(this)] {
          if (StartSceanGameRunner* m = me.get()) m->RecconectButton();
        });
      }
    }
    if (sd) sd->ConnectionErrorStop = true;
  } else if (reconnectButtonVisible) {
    if (plat::Button* b = reconnectControl(connectionErrorWindowB.get())) b->setInteractable(true);
  }
}

void StartSceanGameRunner::RecconectButton() {
  if (playGamesLogIn.signedIn() || logedIn) {
    if (sd) sd->GetData("0", "", TransportData::dataTrasport::user, this);
  } else {
    playGamesLogIn.signinuserwithplayGames();
  }
  if (plat::Button* b = reconnectControl(connectionErrorWindowB.get())) b->setInteractable(false);
  reconnectButtonVisible = false;
  startRoutine(unlockReconnect());
}

plat::Routine StartSceanGameRunner::unlockReconnect() {
  co_await plat::waitRealSeconds(3);
  if (reconnectButtonVisible) co_return;
  if (plat::Button* b = reconnectControl(connectionErrorWindowB.get())) b->setInteractable(true);
  reconnectButtonVisible = true;
}

void StartSceanGameRunner::ConnectionBack() {
  if (plat::GameObject* w = connectionErrorWindowB.get()) plat::destroy(*w);
  connectionErrorWindowB.reset();
  if (HubLinks* hub = HubLinks::current()) hub->setInputLocked(false);
}

void StartSceanGameRunner::ConnectionLogiinError() {
  // Only this window: a refused sign-in is not a lost connection, so the channel stays online.
  if (!canvasBackground || !playGamesErrorWindow || playGamesErrorWindowB) return;
  playGamesErrorWindowB =
      object().world()->instantiate(*playGamesErrorWindow, &canvasBackground->transform());
  if (plat::Button* b = reconnectControl(playGamesErrorWindowB.get())) {
    b->onClick.removeAll();
    b->onClick.add([window = playGamesErrorWindowB] {
      if (plat::GameObject* w = window.get()) plat::destroy(*w);
    });
  }
}

void StartSceanGameRunner::loadSceen(int sceen, std::string_view mapSceanName) {
  if (!loading) return;
  loading->loadingScrean = loadingScrean;
  std::string map(mapSceanName);  // the caller's text may live in a scene about to go
  switch (sceen) {
    case 0: {
      loading->loadGarageFromStart(loadingScrean.get(), 0);
      closeWindows();
      for (plat::Ref<plat::GameObject>* o : {&eventSystemB, &safeAreaCanvasB, &startCameraB}) {
        if (plat::GameObject* g = o->get()) plat::destroy(*g);
        o->reset();
      }
      canvasBackground.reset();
      break;
    }
    case 1:
      loading->loadMap(loadingScrean.get(), 3, map);
      break;
    case 2:
      loading->loadGarage(loadingScrean.get(), map, 0);
      break;
    case 3:
      loading->loadStartSc(loadingScrean.get(), 0);
      // A new sign-in runs a whole chain again and is counted from its start.
      CountLoadData = 0;
      chainRequested_ = 0;
      dataLoaded = false;
      PlayGameStartSc = false;
      logedIn = false;
      CanPressButton = true;
      buildStartScreen();
      break;
    default:
      plat::Log::error("loadSceen: no scene switch " + std::to_string(sceen));
      break;
  }
}

void StartSceanGameRunner::playAction() {
  // Straight to the hub only with the data of a finished load; otherwise there is nothing to show
  // there yet, and the game-services sign-in is what the control offers.
  if (loadCompletedInRun_) {
    loadSceen(0, "");
  } else {
    playGamesLogIn.signinuserwithplayGames();
  }
}

void StartSceanGameRunner::restartScene(std::string_view name, float t) {
  if (!loading) return;
  loading->loadingScrean = loadingScrean;
  loading->restartScene(name, t);
}

void StartSceanGameRunner::CountFinishedMissions() {
  if (finishMissionsCount % 3 == 0) {
    plat::Log::info("Play Add");
    if (AdvertHook* ads = AdvertHook::current()) ads->PlayNormalAd();
  }
  ++finishMissionsCount;
}
