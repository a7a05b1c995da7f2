#pragma once
// The controller of one mission run: turns the chosen offer into objectives and rule flags,
// registers the people of the map, resolves objectives as events arrive, and runs the end
// count-down.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/hub/settings_hooks.h"
#include "game/mission/bullet_projectails.h"
#include "game/mission/game_runner_audio.h"
#include "game/mission/mision_info_sc.h"
#include "game/mission/mission_rules.h"
#include "game/mission/people_on_map.h"
#include "game/profile/channel/channel_askers.h"
#include "game/profile/game_settings.h"
#include "game/targets/ports/map_runner.h"
#include "game/targets/ports/stops.h"
#include "game/targets/target2.h"
#include "game/ui/custom_check_box.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

class MissionView;

class GameRunner : public plat::ComponentT<GameRunner>,
                   public MapRunner,
                   public MissionAsker,
                   public MissionRules,
                   public PeopleOnMap,
                   public MissionSettingsHook {
 public:
  static constexpr std::string_view kTypeName = "GameRunner";
  static constexpr int kExecutionOrder = -100;  // registers the people before they start
  enum class runEnd { running = 0, won = 1, lost = 2 };
  // The physics step at normal game speed (holding the breath shortens it).
  static constexpr float kPhysicsStep = 0.02f;

  // The runner of the running map.
  static GameRunner* curent() { return dynamic_cast<GameRunner*>(running_.get()); }

  // --- shared with people
  // (the hide points, the taken ones and onPersonDied are the port's, MapRunner; the people and
  // bodyguards registered are PeopleOnMap's)
  std::vector<Stops> targetsBodyguard, targetsProtectedPerson;

  // --- shot effects
  plat::Ref<plat::GameObject> ironHole, woodHole, concritHole, glassHole, ironSarks;
  std::vector<bulletProjectails> bulletTypes;
  plat::Ref<plat::GameObject> bipodPointOnGround;
  plat::Vec3 rotateGunOnStart;

  // --- scene references
  std::optional<GameSettings> gameSettings;
  bool debug = false;
  GameRunnerAudio audioGameRun;
  plat::Ref<MissionView> cameraControl;
  plat::Ref<plat::GameObject> MainGameInfoCanvas, canvas;
  plat::Ref<plat::GameObject> gameOverScin, missionFinishedScrean, missionSpownPoint, customCheckBox,
      CountDownText;
  plat::Ref<plat::GameObject> arrowsReload;
  plat::Ref<plat::Text> timerT;
  const plat::AudioClip* tenseSound = nullptr;
  std::vector<plat::Ref<plat::GameObject>> itemsToHideDay;
  plat::Ref<plat::GameObject> ScoreRow, warrningMessage;
  std::vector<const plat::Material*> GlowMaterialSetToFalse;
  int bonus = 0;

  // --- found at start
  plat::Ref<plat::GameObject> SafePanelOnCanvas;
  plat::Ref<plat::AudioSource> backgroundAudioSource;

  // --- run data
  plat::Ref<plat::GameObject> missionInfoSpownPoint;
  std::vector<plat::Ref<CustomCheckBox>> missionsInfoCheckbox;
  int randomBodyguardNumber = 0;
  int deadBodyGuards = 0;
  int countHeadShots = 0;
  bool calledAllBodyguards = false;
  bool gameOverMissions = false;
  bool gameOver = false;
  int timeLeft = 5;
  int tinmeInGame = 0;
  int ernedMoney = 0;
  bool playingDramaticSound = false;
  bool canHoldBreth = true;
  bool canRotateArrows = true;
  bool animatonArrowsStarted = false;
  runEnd runResult = runEnd::running;

  // --- what happens in the run, for whoever reports it (the headless demo prints it)
  // An objective's state changed (see objectiveState).
  plat::Event<int> onObjectiveChanged;
  // The alarm: the caller has called every bodyguard (the run is lost).
  plat::Event<Target2&> onAlarm;
  // The end count-down started: lost or won.
  plat::Event<bool> onCountDown;
  // The won or lost window is open (tempGameOverScrean, runResult).
  plat::Event<> onEndWindow;

  // (the objectives, their rule flags and the end test are MissionRules')
  float findTargetInRadious = 5;

  // --- hooks
  void start() override;
  void onDestroy() override;

  // --- called by people and map objects
  void targetHit(int ID, int hitInParts, bool checkMission) override;
  void AchivedAllPoints(int ID) override;
  void AchivedAllPointsXP();
  void TargetDiedMissionFaild(int ID) override;
  void CallAllBodyguards(Target2& callPerson) override;
  void GameOver(int t, bool gameover) override;
  Target2* findClosestBodyguard(plat::Vec3 position, float minDistence) const override;
  void stopGuard(plat::GameObject* guard, plat::GameObject* deadPerson,
                 plat::GameObject* callPerson) override;
  plat::GameObject* findGuard(plat::GameObject* guard) const;
  void addNewHiddenPoint(plat::GameObject& point);
  bool updateRotatoinOnHidenPoint(plat::GameObject& point);
  bool findAliveBodyGuard() const override;
  bool findAliveTarget() const override;
  void findClosestTargetAndSendToPoint(plat::Vec3 pointOnMap);
  void setTargetInfo() override;
  bool CanPlaySound() const override;
  const bulletProjectails* FindProjectailc(sameInfo::bullet bType) const;

  // --- called by the view controller and the rifle
  void fireBut();
  void CheckIfAchivedAllPoints();
  void noUseZoom(bool value);
  void noRealoadBu(bool value);
  void holdBreathButton(bool value);
  void rotateArrowsOnReload();
  void cancelRotateReloadArrows() { canRotateArrows = false; }
  // The run clock; started by the view controller once the opening animation has played.
  void startTimer();
  void Restart();
  void Quit();
  // The pause menu's quit: a confirmation first (game_runner_quit.cpp); yes quits, cancel shows the
  // pause menu again.
  void QuitGameSettingBut();
  // Starts the hold-breath routine with 8 s when a hold is allowed.
  void setBreathingAir();
  plat::Routine startBreathing(float t);

  // --- end of the run: the won and lost windows, the top lists and the way home
  void missionWon();
  void setGameOverWindow();
  void goToGarage();
  void ShowAllScore();
  void ShowFriendsScore();
  void ShowHighestScore(const std::string& rows) override;
  void ShowHighestScoreFriends(const std::string& rows) override;
  plat::Ref<plat::GameObject> tempGameOverScrean;  // the open end window
  bool friendListPrinted = false;

  // --- called by others
  void StartGameAnimations(bool enabled);
  void MuteBackgroundMusic(bool mute) override;
  void SetVisibleZoomSlider(bool visible) override;
  void SetGameSettings(const GameSettings& settings) { gameSettings = settings; }
  void UnloadTensSound();

  // The text shown for objective index.
  std::string objectiveText(int index) const;
  // The count-down text, empty when none is shown.
  std::string countDownText() const;
  // Counts the count-down's shown values (for checks of its timing).
  const std::vector<std::string>& countDownShown() const { return countDownShown_; }

  void visitFields(plat::FieldVisitor& v) override;

 private:
  void registerPeople();
  // The map's day or night lighting, when the runner carries it.
  void setUpLighting();
  void removeNightLightMaps();
  void layOutObjectives();
  // Ticks or fails the objective's row and tells onObjectiveChanged.
  void objectiveResolved(int index, bool failed, bool changed) override;
  void checkIfIsMissionFinished();
  void refreshBodyguardText(int index);
  plat::Routine gameOverRoutine();
  plat::Routine timer();
  plat::Routine rotateReloadArrow(float t);
  plat::Routine playTense();
  void showEndWindow();
  void setAchivedDailyMissions();
  void showTopRows(const std::string& rows, std::string_view content);
  void stopForEndWindow();
  void normalSpeedUnlessStopped(bool leaving);
  bool endActed_ = false;  // home or quit from an end window was pressed
  MissionView* view() const;

  plat::Ref<plat::GameObject> countDown_;
  std::vector<std::string> countDownShown_;
  bool timerStarted_ = false;
  bool tenseOn_ = false;
};

std::span<const std::string_view> enumNames(GameRunner::runEnd);
