#pragma once
// The start scene's controller, on the scene's root beside the server channel. It signs the
// player in (silently through game services when it can, else as a guest), runs the chain of
// requests that loads the player's data, and then loads the hub under the loading screen. It owns
// the start-up windows, the connection-error window every scene uses, the scene switches between
// hub, maps and start screen, and the advert counter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/channel/channel_askers.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/data.h"
#include "game/startup/loading_screan.h"
#include "game/startup/play_games_services.h"
#include "game/startup/start_scene_links.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class StartSceanGameRunner : public plat::ComponentT<StartSceanGameRunner>,
                             public StartSceneAsker,
                             public StartSceneLinks {
 public:
  static constexpr std::string_view kTypeName = "StartSceanGameRunner";
  // The controller of the loaded start scene.
  static inline plat::Ref<StartSceanGameRunner> self;

  // --- scene-configured templates
  plat::Ref<plat::GameObject> safeAreaCanvas;  // with the panel "CanvasBackground"
  plat::Ref<plat::GameObject> eventSystem;
  plat::Ref<plat::GameObject> startScrean;
  plat::Ref<plat::GameObject> loginScrean;
  plat::Ref<plat::GameObject> nameEntryScrean;
  plat::Ref<plat::GameObject> dificultyScrean;
  plat::Ref<plat::GameObject> loadingScrean;
  plat::Ref<plat::GameObject> startCamera;
  plat::Ref<plat::GameObject> connectionErrorWindow;
  plat::Ref<plat::GameObject> playGamesErrorWindow;

  // --- state
  bool dataLoaded = false;  // the hub has been ordered from the start screen
  std::optional<Data> data;
  std::int32_t selectedDificulty = 0;
  std::string username;
  plat::Vec3 startButtonPosition{-307, 0, 0};
  plat::Vec3 LoginButtonPosition{120, 0, 0};
  plat::Rect currentSafeArea;
  PlayGamesServices playGamesLogIn;
  bool playGamesLogInStat = false;
  std::int32_t lastScrean = 0;  // 0 start screen, 1 login screen, 2 name entry
  plat::Ref<SaveDataC> sd;
  std::int32_t CountLoadData = 0;
  std::int32_t LoadDataNum = 7;
  bool reconnectButtonVisible = true;
  bool logedIn = false;
  bool PlayGameStartSc = false;
  bool CanPressButton = true;
  std::int32_t finishMissionsCount = 0;

  // --- instances made from the templates
  plat::Ref<plat::GameObject> safeAreaCanvasB, canvasBackground, eventSystemB, startCameraB;
  plat::Ref<plat::GameObject> startScreanB, loginScreanB, nameEntryScreanB, dificultyScreanB;
  plat::Ref<plat::GameObject> tError;
  plat::Ref<plat::GameObject> connectionErrorWindowB, playGamesErrorWindowB;
  plat::Ref<LoadingScrean> loading;

  // --- the start screen and the windows before it
  void ShowButtons();
  void ShowLoginButtons();
  void checkDataOnStart();
  void LogInAsGuest();
  void NewGhUser(const std::string& newestGuestName) override;
  void NewUserGooglePlay();
  void LoginButton();
  void loginSceanAsGuestB();
  void checkIfWasSuccessfulLogin();
  void CreateUserAcount();
  void BackButton();
  void LogOut();
  void playAction();

  // --- the load chain (answers of the server channel)
  void onSuccessfullyData() override;
  void onSuccessfullyDataLoadMain() override;
  void onSuccessfullyDataLoadMechanic() override;
  void onSuccessfullyDataLoadParts() override;
  void DataLoaded() override;

  // --- windows over every scene, scene switches, adverts
  void ConnectionError() override;
  void RecconectButton();
  void ConnectionBack() override;
  void ConnectionLogiinError();
  void loadSceen(int sceen, std::string_view mapSceanName) override;
  void restartScene(std::string_view name, float t) override;
  void CountFinishedMissions() override;
  bool signedInWhenArranged() const override { return playGamesLogInStat; }
  void promptSignIn() override { playGamesLogIn.signinuserwithplayGames(); }

  // Whether a load chain has ended in the hub being ordered during this run.
  bool loadCompletedInRun() const { return loadCompletedInRun_; }
  // A guest name: "gh" and the server's number.
  static bool isGuestName(const std::string& name) {
    return name.size() >= 2 && name.compare(0, 2, "gh") == 0;
  }

  void awake() override;
  void start() override;
  void onDestroy() override;
  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override;

 private:
  // The channel's endpoint from the content's configuration, unless already set.
  void configureChannel();
  // The safe-area canvas, event system and camera once, then the start screen under the panel.
  void buildStartScreen();
  // A canvas must be a root object to be drawn and touched; the start scene's stay in it.
  plat::GameObject& instantiateInStartScene(const plat::GameObject& original);
  void openWindow(plat::Ref<plat::GameObject>& instance, const plat::Ref<plat::GameObject>& tpl);
  void closeWindows();
  void bind(plat::GameObject* root, std::string_view child, void (StartSceanGameRunner::*method)());
  void setShown(plat::GameObject* root, std::string_view child, bool shown);
  void showNameError(const std::string& text);
  plat::Routine hideNameError(plat::Ref<plat::GameObject> error);
  plat::Routine unlockPlay();
  plat::Routine unlockReconnect();
  // Where the connection-error window goes: the start panel, the hub's safe canvas or the
  // mission's safe panel; nothing between scenes.
  plat::GameObject* errorWindowParent() const;
  plat::Routine errorWindowWhenPossible();
  bool localGuest() const;
  bool localNameEmpty() const;
  void writeLocal();
  void showLoading();

  bool loadCompletedInRun_ = false;
  bool awaitingServicesLogIn_ = false;  // a googleLogIn answer is due
  int chainRequested_ = 0;              // answers the running chain asked for
  plat::RoutineHandle errorWindowWaiting_;
};
