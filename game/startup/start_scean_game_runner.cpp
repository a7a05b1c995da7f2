/*
 * Runs the start scene's windows: templates set in the scene are instantiated under the safe-area
 * panel, and their buttons are bound to methods of the controller. Start-up reads the local
 * record, begins the sign-in and then builds the start screen, whose buttons depend on both. The
 * path to a new local account leads from the login screen through name entry to difficulty, each
 * step closing the window before it, and ends back on a rebuilt start screen. Account changes go
 * into data first and are then written to the local file.
 */
#include "game/startup/start_scean_game_runner.h"

#include <exception>

#include "game/profile/find.h"
#include "game/profile/save_and_load_data.h"
#include "game/startup/screen_settings.h"
#include "game/startup/start_screan_s.h"
#include "game/ui/button_system.h"
#include "platform/content/content.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace {

// A null root gives null, so lookups can be chained from a window that was not opened without a
// check at each caller.
plat::GameObject* childOf(plat::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  plat::Transform* t = find::findChild(name, root->transform());
  return t ? &t->object() : nullptr;
}

plat::DataFolder dataFolder() { return plat::DataFolder(plat::Application::dataPath()); }

}  // namespace

void StartSceanGameRunner::visitFields(plat::FieldVisitor& v) {
  v("safeAreaCanvas", safeAreaCanvas)("eventSystem", eventSystem)("startScrean", startScrean)(
      "loginScrean", loginScrean)("nameEntryScrean", nameEntryScrean)("dificultyScrean", dificultyScrean)(
      "loadingScrean", loadingScrean)("startCamera", startCamera)(
      "connectionErrorWindow", connectionErrorWindow)("playGamesErrorWindow", playGamesErrorWindow)(
      "currentSafeArea", currentSafeArea)("startButtonPosition", startButtonPosition)(
      "LoginButtonPosition", LoginButtonPosition)("LoadDataNum", LoadDataNum)(
      "selectedDificulty", selectedDificulty)("username", username)("lastScrean", lastScrean)(
      "CountLoadData", CountLoadData)("dataLoaded", dataLoaded)("logedIn", logedIn)(
      "PlayGameStartSc", PlayGameStartSc)("CanPressButton", CanPressButton)(
      "reconnectButtonVisible", reconnectButtonVisible)("playGamesLogInStat", playGamesLogInStat)(
      "finishMissionsCount", finishMissionsCount);
}

// Looks the name up in a table of methods without parameters; the argument is ignored. An unknown
// name calls nothing and returns false.
bool StartSceanGameRunner::invoke(std::string_view method, std::string_view) {
  using M = void (StartSceanGameRunner::*)();
  static constexpr std::pair<std::string_view, M> kMethods[] = {
      {"checkDataOnStart", &StartSceanGameRunner::checkDataOnStart},
      {"LogInAsGuest", &StartSceanGameRunner::LogInAsGuest},
      {"NewUserGooglePlay", &StartSceanGameRunner::NewUserGooglePlay},
      {"LoginButton", &StartSceanGameRunner::LoginButton},
      {"loginSceanAsGuestB", &StartSceanGameRunner::loginSceanAsGuestB},
      {"checkIfWasSuccessfulLogin", &StartSceanGameRunner::checkIfWasSuccessfulLogin},
      {"CreateUserAcount", &StartSceanGameRunner::CreateUserAcount},
      {"BackButton", &StartSceanGameRunner::BackButton},
      {"LogOut", &StartSceanGameRunner::LogOut},
      {"playAction", &StartSceanGameRunner::playAction},
      {"RecconectButton", &StartSceanGameRunner::RecconectButton},
  };
  for (const auto& [name, m] : kMethods)
    if (name == method) {
      (this->*m)();
      return true;
    }
  return false;
}

// Publishes the controller and names it as owner of the sign-in before start sends the first
// request, so the answer has somewhere to go. A loading component already on the object is reused,
// otherwise one is added.
void StartSceanGameRunner::awake() {
  self = this;
  playGamesLogIn.setOwner(this);
  loading = getComponent<LoadingScrean>();
  if (!loading) loading = object().addComponent<LoadingScrean>();
  loading->loadingScrean = loadingScrean;
}

void StartSceanGameRunner::start() {
  // A missing or unreadable local file and a failing sign-in leave a new device's start screen.
  try {
    plat::DataFolder folder = dataFolder();
    data = SaveAndLoadData::LoadData(folder);
  } catch (const std::exception& e) {
    plat::Log::error(std::string("start: the local file was not read: ") + e.what());
  }
  // Comes before the screen is built, so ShowButtons sees a silent sign-in that is still pending
  // and leaves the login buttons hidden until it is answered.
  playGamesLogIn.LogInUser();
  sd = getComponent<SaveDataC>();
  if (sd) sd->setStartSceen(this);
  configureChannel();
  buildStartScreen();
}

void StartSceanGameRunner::onDestroy() {
  // Another controller may have put itself here in the meantime; its entry must stay.
  if (self.get() == this) self.reset();
}

void StartSceanGameRunner::configureChannel() {
  // The program's configuration (content/config.json and the command line); a channel already set
  // up by whoever started the game (tests) keeps its settings.
  const plat::AppConfig& config = plat::Application::config();
  PlayGamesServices::debugLog = config.gameServices.debugLog;
  // Address and key are taken together or not at all, so a key never joins an address from
  // elsewhere.
  if (!SaveDataC::serverAddress.empty() || config.serverUrl.empty()) return;
  SaveDataC::serverAddress = config.serverUrl;
  SaveDataC::chKe = config.accessKey;
}

plat::GameObject& StartSceanGameRunner::instantiateInStartScene(const plat::GameObject& original) {
  return object().world()->instantiateIn(*object().scene(), original);
}

// Also serves every return to the start screen. Canvas, event system and camera are made only
// while their references are empty, but the windows are always closed and the start screen is made
// anew. The canvas comes first because openWindow needs its panel as the parent.
void StartSceanGameRunner::buildStartScreen() {
  if (!safeAreaCanvasB && safeAreaCanvas) {
    safeAreaCanvasB = instantiateInStartScene(*safeAreaCanvas);
    canvasBackground = childOf(safeAreaCanvasB.get(), "CanvasBackground");
    if (auto* canvas = safeAreaCanvasB->getComponent<plat::Canvas>())
      ScreenSettings::ApplySafeArea(canvasBackground.get(), *canvas, currentSafeArea);
  }
  if (!eventSystemB && eventSystem) eventSystemB = instantiateInStartScene(*eventSystem);
  if (!startCameraB && startCamera) startCameraB = instantiateInStartScene(*startCamera);
  // openWindow leaves an instance that is already set alone, so without this a rebuild would keep
  // the old start screen.
  closeWindows();
  openWindow(startScreanB, startScrean);
  if (plat::GameObject* version = childOf(startScreanB.get(), "Version"))
    if (auto* text = version->getComponent<plat::Text>()) text->setText(plat::Application::version());
  lastScrean = 0;
  ShowButtons();
}

void StartSceanGameRunner::openWindow(plat::Ref<plat::GameObject>& instance,
                                      const plat::Ref<plat::GameObject>& tpl) {
  // Does nothing if the window is open, has no template or has no panel to go under; the instance
  // may therefore still be null afterwards.
  if (instance || !tpl || !canvasBackground) return;
  instance = object().world()->instantiate(*tpl, &canvasBackground->transform());
}

void StartSceanGameRunner::closeWindows() {
  for (plat::Ref<plat::GameObject>* w :
       {&startScreanB, &loginScreanB, &nameEntryScreanB, &dificultyScreanB}) {
    if (plat::GameObject* o = w->get()) plat::destroy(*o);
    // Emptying the reference lets openWindow make this window again.
    w->reset();
  }
  tError.reset();
}

// Earlier handlers are removed first, because ShowButtons can run several times on the same screen
// and a click would otherwise call the method once per binding. The handler holds a reference that
// it checks, so a click after the controller is gone does nothing.
void StartSceanGameRunner::bind(plat::GameObject* root, std::string_view child,
                                void (StartSceanGameRunner::*method)()) {
  plat::GameObject* o = childOf(root, child);
  auto* button = o ? o->getComponent<plat::Button>() : nullptr;
  if (!button) return;
  button->onClick.removeAll();
  button->onClick.add([me = plat::Ref<StartSceanGameRunner>(this), method] {
    if (StartSceanGameRunner* m = me.get()) (m->*method)();
  });
}

void StartSceanGameRunner::setShown(plat::GameObject* root, std::string_view child, bool shown) {
  if (plat::GameObject* o = childOf(root, child)) o->setActive(shown);
}

bool StartSceanGameRunner::localGuest() const {
  return data && data->playerName && isGuestName(*data->playerName);
}

bool StartSceanGameRunner::localNameEmpty() const {
  return !data || !data->playerName || data->playerName->empty();
}

// Without a record the existing file is left as it is. A failed write is only logged, and the
// record in memory stays in use.
void StartSceanGameRunner::writeLocal() {
  if (!data) return;
  plat::DataFolder folder = dataFolder();
  if (!SaveAndLoadData::SaveDataSame(folder, *data))
    plat::Log::error("start: the local file was not written");
}

// Arranges the start screen from two facts, the game-services sign-in and the local guest name.
// With neither, play is hidden and the login buttons wait for the silent sign-in; with either,
// play is shown along with the name. Can be called again whenever one of the facts changes.
void StartSceanGameRunner::ShowButtons() {
  bool signedIn = playGamesLogIn.signedIn();
  playGamesLogInStat = signedIn;
  // Without the start screen only the state is noted (the settings screen reads it).
  plat::GameObject* screen = startScreanB.get();
  if (!screen) return;
  auto* start = screen->getComponent<StartScreanS>();
  if (!signedIn && !localGuest()) {
    if (start) start->showPlay(false);
    setShown(screen, "LoginButtonGoogle", false);
    setShown(screen, "LoginButtonGuest", false);
    bind(screen, "LoginButtonGuest", &StartSceanGameRunner::LogInAsGuest);
    bind(screen, "LoginButtonGoogle", &StartSceanGameRunner::NewUserGooglePlay);
    // The silent sign-in's answer shows the login buttons; when it has already come (a start
    // screen rebuilt after a sign-out), they are shown now, or the player could go nowhere.
    if (!playGamesLogIn.silentPending()) ShowLoginButtons();
    return;
  }
  if (start) {
    start->showPlay(true);
    // When not signed in, only a local guest gets this far, so data and its name are present here.
    if (start->playerName)
      start->playerName->setText(signedIn ? playGamesLogIn.Username() : data->playerName.value_or(""));
  }
  bind(screen, "PlayButton", &StartSceanGameRunner::checkDataOnStart);
  bind(screen, "LoginButtonGoogle", &StartSceanGameRunner::NewUserGooglePlay);
  if (signedIn) {
    setShown(screen, "LoginButtonGoogle", false);
    setShown(screen, "LoginButtonGuest", false);
    bind(screen, "LoginButtonGuest", &StartSceanGameRunner::LogInAsGuest);
  }
  // A guest such as gh12 already has a name, so a second guest login is not offered.
  if (!localNameEmpty()) setShown(screen, "LoginButtonGuest", false);
}

void StartSceanGameRunner::ShowLoginButtons() {
  plat::GameObject* screen = startScreanB.get();
  if (!screen) return;
  // Guest login is offered only while no local name is stored, since NewGhUser would write the new
  // guest name over it.
  setShown(screen, "LoginButtonGuest", localNameEmpty());
  setShown(screen, "LoginButtonGoogle", true);
}

void StartSceanGameRunner::NewUserGooglePlay() { playGamesLogIn.signinuserwithplayGames(); }

void StartSceanGameRunner::LoginButton() {
  closeWindows();
  openWindow(loginScreanB, loginScrean);
  lastScrean = 1;
  plat::GameObject* screen = loginScreanB.get();
  bind(screen, "LoginButton", &StartSceanGameRunner::loginSceanAsGuestB);
  bind(screen, "bSignInGoogle", &StartSceanGameRunner::playAction);
  bind(screen, "BackButton", &StartSceanGameRunner::BackButton);
  bind(screen, "bLogOut", &StartSceanGameRunner::LogOut);
  // With an account on this device the group moves aside for the log-out control.
  bool account = !localNameEmpty();
  setShown(screen, "bLogOut", account);
  if (plat::GameObject* group = childOf(screen, "ButtonGroup"))
    if (auto* rect = group->getComponent<plat::RectTransform>()) {
      // With the default positions the group's x is 120 with an account and -307 without; its y is
      // kept.
      plat::Vec3 at = account ? LoginButtonPosition : startButtonPosition;
      rect->setAnchoredPosition({at.x, rect->anchoredPosition().y});
      rect->applyLayout();
    }
}

// Also the way back from the difficulty window, which is why a name typed earlier is put into the
// field again.
void StartSceanGameRunner::loginSceanAsGuestB() {
  closeWindows();
  openWindow(nameEntryScreanB, nameEntryScrean);
  lastScrean = 2;
  plat::GameObject* screen = nameEntryScreanB.get();
  bind(screen, "BackButton", &StartSceanGameRunner::BackButton);
  bind(screen, "CreateButton", &StartSceanGameRunner::checkIfWasSuccessfulLogin);
  tError = childOf(screen, "tError");
  if (tError) tError->setActive(false);
  if (!username.empty())
    if (plat::GameObject* field = childOf(screen, "inUsername"))
      if (auto* input = field->getComponent<plat::InputField>()) input->setText(username);
}

// Each refused name returns before username changes and leaves the window open for another try.
// The prefix test looks at the first two letters only, so ghost is refused just like gh12.
void StartSceanGameRunner::checkIfWasSuccessfulLogin() {
  plat::GameObject* field = childOf(nameEntryScreanB.get(), "inUsername");
  auto* input = field ? field->getComponent<plat::InputField>() : nullptr;
  std::string typed = input ? input->text() : std::string();
  if (typed.empty()) return showNameError("Username must not be empty!");
  // Guest names are given by the server; a typed one would pose as another player's guest.
  if (isGuestName(typed)) return showNameError("Username must not start with gh!");
  if (data && data->playerName == typed) return showNameError("Username is taken!");
  // Copied before closeWindows, which destroys the input field along with its window.
  username = typed;
  closeWindows();
  openWindow(dificultyScreanB, dificultyScrean);
  bind(dificultyScreanB.get(), "CreateButton", &StartSceanGameRunner::CreateUserAcount);
  bind(dificultyScreanB.get(), "BackButton", &StartSceanGameRunner::loginSceanAsGuestB);
}

void StartSceanGameRunner::showNameError(const std::string& text) {
  plat::GameObject* error = tError.get();
  if (!error) return;
  if (auto* t = error->getComponent<plat::Text>()) t->setText(text);
  error->setActive(true);
  // The routine gets a reference and checks it after the wait, because the window can be closed
  // within those 0.8 seconds.
  startRoutine(hideNameError(error));
}

plat::Routine StartSceanGameRunner::hideNameError(plat::Ref<plat::GameObject> error) {
  co_await plat::waitSeconds(0.8f);
  if (plat::GameObject* e = error.get()) e->setActive(false);
}

void StartSceanGameRunner::CreateUserAcount() {
  plat::GameObject* group = childOf(dificultyScreanB.get(), "ButtonSelecctSistem");
  auto* buttons = group ? group->getComponent<ButtonSystem>() : nullptr;
  // A missing group or a negative selection counts as difficulty 0.
  selectedDificulty = buttons ? std::max(0, buttons->selectedButton()) : 0;
  // Starts from a fresh record, so nothing from the device's previous account carries over into
  // the new one.
  Data made;
  made.playerName = username;
  made.gameDifficulty = selectedDificulty;
  made.graphicSetings = 2;
  data = made;
  writeLocal();
  buildStartScreen();
}

// From name entry the way leads to the login screen, from anywhere else to the start screen. The
// difficulty window does not set lastScrean; its back button goes straight to name entry.
void StartSceanGameRunner::BackButton() {
  if (lastScrean == 2) {
    LoginButton();
  } else {
    buildStartScreen();
  }
}

void StartSceanGameRunner::LogOut() {
  // The record is replaced before LoginButton runs, because that screen reads the local name to
  // place the group and to decide on the log-out control.
  data = Data{};
  writeLocal();
  LoginButton();
}
