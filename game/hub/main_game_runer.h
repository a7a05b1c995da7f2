#pragma once
// The hub's controller on "MainGarage": maps the player record into the hub when the scene starts
// (catalogues, owned items, fitted parts, build queues, station levels, offers), starts missions,
// saves the record back, counts awards up, keeps the level display, the daily streak and the bought
// bonus, and finishes station upgrades, the slot machine build and item builds on the wall clock.
// Reachable as the class-wide self() while its scene is loaded.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/board/board_links.h"
#include "game/hub/animations_to_play.h"
#include "game/hub/daily_missions.h"
#include "game/hub/hub_links.h"
#include "game/hub/settings_hooks.h"
#include "game/mission/mision_info_sc.h"
#include "game/profile/channel/channel_askers.h"
#include "game/profile/game_settings.h"
#include "game/ui/guide_hook.h"
#include "game/workshop/bench_hub.h"
#include "game/workshop/build_queue.h"
#include "game/workshop/item_info_component.h"
#include "game/workshop/upgrade_table.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/core/wall_clock.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class SaveDataC;
class CameraControlMain;

class MainGameRuner : public plat::ComponentT<MainGameRuner>,
                      public HubLinks,
                      public BoardHub,
                      public GuideHook,
                      public HubSettingsHook,
                      public HubAsker,
                      public BenchHub {
 public:
  static constexpr std::string_view kTypeName = "MainGameRuner";
  // Before the hub camera and the stations, so the hub's state exists when they start.
  static constexpr int kExecutionOrder = -20;

  static MainGameRuner* self() { return self_.get(); }

  // Scene-set values.
  std::int32_t buildTimeInSecSlotMachine = 93600;
  bool debug = false;
  GameSettings gameSettings;
  plat::Ref<plat::GameObject> mainCanvas;  // its child "SafeScreenArea" holds every hub window
  plat::Ref<plat::GameObject> ConfirmDialog, MoneyPack, GoldPack, XpPack, DailyBonusWindow, UpgradingCover;
  plat::Ref<plat::GameObject> slotMachine;     // the machine's template
  plat::Ref<plat::GameObject> adsOfferWindow;  // the gold-bars video offer's template
  plat::Vec3 mechanciUpgradeCoverPos, PartsUpgradeCoverPos, playingMachineUpgradeCoverPos;
  plat::Vec3 mechanciUpgradeCoverScale{1, 1, 1}, PartsUpgradeCoverScale{1, 1, 1},
      playingMachineUpgradeCoverScale{1, 1, 1};
  plat::Vec3 PartsUpgradeCoverRot, playingMachineUpgradeCoverRot;
  plat::Ref<plat::Text> tMoney, tGold, tPlayerName, tPlayerLevel, bonusText;
  plat::Ref<plat::Image> levelBar, ranksImage;
  plat::Ref<plat::GameObject> topRow, backButton, settingsButton, settingsButtonGroup, goldBonus2x;
  plat::Ref<plat::GameObject> boxesOnGround, slotMachinePlace;
  plat::Ref<plat::GameObject> mechanicStation, partsStation;  // "BenchWeaponCreft", "BenchParts"
  plat::Ref<CameraControlMain> camMain;
  plat::Ref<DailyMissions> dailyMissionsC;  // on the daily missions button
  plat::Ref<plat::AudioSource> sounds;
  const plat::AudioClip* startBuildingClip = nullptr;
  const plat::AudioClip* coinsClip = nullptr;
  const plat::AudioClip* pressButtonClip = nullptr;
  const plat::AudioClip* putItemsOnGunClip = nullptr;

  // State.
  std::string playerName;
  std::int32_t playerLevel = 1;
  std::int64_t playerLevelXp = 0;
  std::int32_t money = 0, gold = 0;
  std::int32_t mechanicUpgradeTime = 0, partsUpgradeTime = 0;
  plat::TimePoint mechanicTimeUpgradeStart, partsTimeUpgradeStart, buildingPlayMachineTimeUpgradeStart;
  plat::TimePoint lastLogin;
  bool rotateEnable = false;
  bool canSelectObject_ = false;
  bool buyedPlayingMachine = false;
  std::int32_t friendsInvited = 4;
  std::int32_t daysOfPlayingInRow = 1;
  std::int32_t guideFinishedSteps = 0;
  bool canPlayAd = false;
  // Raised when canPlayAd may have changed (the slot machine's video button follows it).
  plat::Event<> canPlayAds;
  std::vector<plat::Ref<itemInfoComponent>> loadGun, loadScope, loadMag, loadBipod, loadBullet;
  plat::Ref<itemInfoComponent> selectedGun;
  std::vector<MisionInfoSc> allMissions;
  std::array<std::string, 3> buyedBonus;
  std::vector<std::string> buildMechanciQueuq, buildPartsQueuq;
  bool dailyBonusClose = true;
  std::deque<animationsToPlay> addCurencyAnimations;
  bool canPlayAnimation = true;
  bool showBonusIcon = false;
  std::int32_t bonusTime = 0;
  plat::TimePoint bonusTimeStart;
  plat::Ref<plat::GameObject> mechanicUpgradeC, partsUpgradeC, playingMachineUpgrade;

  MainGameRuner();

  void visitFields(plat::FieldVisitor& v) override;
  void awake() override;
  void start() override;
  void update() override;
  void onApplicationFocus(bool focused) override;
  void onDestroy() override;
  bool invoke(std::string_view method, std::string_view argument) override;

  // HubLinks.
  plat::GameObject* safeCanvas() override;
  void setInputLocked(bool locked) override;
  void StartAllAinmations() override;
  // Cancels every reminder and schedules them anew from the hub's state (builds, upgrades, the
  // slot machine) and the daily ones; nothing while reminders are switched off.
  void RescheduleNotifications() override;
  void DailyNotificationsRescheduleEveryLogIn();
  // BoardHub.
  bool PlayMission(const MisionInfoSc* info, const std::string& missionName) override;
  void SaveGuideInfo(bool save) override;
  void SaveMainDat() override;
  bool bonusBuyed() const override { return !buyedBonus[0].empty(); }
  bool canSelectObject() const override { return canSelectObject_; }
  void OpenSefOnBonus() override;
  bool debugInput() const override { return debug; }
  // GuideHook: forwarded to the tutorial, which a hub without one does not have.
  void ShowNextGuideItem(const std::string& comeFrom, bool showNext) override;
  // BenchHub.
  std::int32_t& walletMoney() override { return money; }
  std::int32_t& walletGold() override { return gold; }
  std::int32_t playerLevelNow() const override { return playerLevel; }
  const GameSettings& hubSettings() const override { return gameSettings; }
  plat::GameObject* benchCanvas() override { return safeCanvas(); }
  std::int32_t stationLevel(bool rifleStation) const override {
    return rifleStation ? mechanicLevel : itemPartsLevel;
  }
  void stationLevel(bool rifleStation, std::int32_t level) override {
    rifleStation ? MechanicLevel(level) : PartsLevel(level);
  }
  plat::TimePoint& stationUpgradeStart(bool rifleStation) override {
    return rifleStation ? mechanicTimeUpgradeStart : partsTimeUpgradeStart;
  }
  std::vector<plat::Ref<itemInfoComponent>>& catalogueOf(itemInfo::partsType kind) override;
  itemInfoComponent* selectedRifle() const override { return selectedGun.get(); }
  void selectedRifle(itemInfoComponent* rifle) override { selectedGun = rifle; }
  BuildQueue& buildQueueOf(bool rifleStation) override {
    return rifleStation ? mechanicBuildQueue_ : partsBuildQueue_;
  }
  void buildQueueChanged(bool rifleStation) override;
  // The row of a station's upgrade table for a level, from that station's bench.
  UpgradeTimeAndPrice upgradeRow(bool rifleStation, std::int32_t level) const;
  void ShowPrevGuideItem(const std::string& comeFrom, bool showNext, bool goBack) override;
  // The bench's reminder for a build or upgrade it has just started (none while reminders are
  // switched off), and its ask to schedule everything anew after a cancel, a skip or a finish.
  void scheduleWorkshopReminder(double seconds, const std::string& title, const std::string& text) override;
  void rescheduleWorkshopReminders() override { RescheduleNotifications(); }

  // Mapping and saving.
  void loadData();
  void setDataFromS();
  void SaveMainDatX();
  void UpdateMoney() override;
  void SaveData();
  void SaveDataDaysOfPlaying();
  void SaveDataToDBPlayingMachine();
  void SaveBuyedBonus();
  void SaveStationData(bool boughtType, bool startFrom) override;
  void logOut();
  std::int32_t findSelectedGun() const;
  itemInfoComponent* findSelectedGun(std::string_view gunName) const;
  std::vector<std::string> getBuildQueue(bool startFrom) const;
  bool bonusBuyed(std::string_view bonusName) const { return buyedBonus[0] == bonusName; }
  // The catalogues' owned flags and build-start texts in catalogue order, and the offers' finished
  // flags.
  std::vector<bool> BuyedGuns() const { return ownedFlags(loadGun); }
  std::vector<bool> BuyedScope() const { return ownedFlags(loadScope); }
  std::vector<bool> BuyedMag() const { return ownedFlags(loadMag); }
  std::vector<bool> BuyedBullet() const { return ownedFlags(loadBullet); }
  std::vector<bool> BuyedBipod() const { return ownedFlags(loadBipod); }
  std::vector<bool> SetMissionsInfoFinished() const;
  std::vector<std::string> BuildGunsTime() const { return buildTexts(loadGun); }
  std::vector<std::string> BuildScopeTime() const { return buildTexts(loadScope); }
  std::vector<std::string> BuildMagTime() const { return buildTexts(loadMag); }
  std::vector<std::string> BuildBulletTime() const { return buildTexts(loadBullet); }
  std::vector<std::string> BuildBipodTime() const { return buildTexts(loadBipod); }
  // Deletes the local file, clears the finished offers and the owned items but the basic ones, and
  // loads the hub again.
  void RestartToMainSettings();

  // Back control and settings button.
  void HideBackButton(bool hide, bool removeAllEvents) override;
  void setBackButtonVisible(bool enabled);
  void setWisibleBackButtonMainRow() override;
  bool SettingsButtonEnabled() const;
  void SettingsButtonEnabled(bool notUsable);
  void SettingsButtonGroupVisible(bool visible);
  void alowRotateCam();

  // Sounds (only while the sound setting is off, which means "not silenced").
  void PlayStartBuildingSound() override;
  void PlayCoinsSound() override;
  void PlayPressButtonAudio() override;
  void PlayPutItemsOnGunSound() override;
  void MuteBackgroundMusic(bool mute) override;

  // Currencies, level, daily streak, bought bonus.
  void addAnimationToQueue(animationsToPlay animationAward);
  void playMoneyAnimation(std::int32_t moneyToAdd);
  void playGoldAnimation(std::int32_t goldToAdd);
  void playXpAnimation(std::int32_t xPoints);
  void SetLevel();
  // sendStreak false: the caller sends the streak itself (with the day moved on).
  bool SetDaiilyBonusPanel(bool sendStreak = true);
  void CheckDayliMissions(bool newDayBonus = false);
  // The daily missions button: the small window; while it is up the hub's input is held.
  void showDailyMissions();
  void CloseDailyBonusWindow();
  // Closes the window and pays: money and gold are queued to count up; a game bonus is bought
  // when none is active; any other award pays nothing.
  void CloseDailyBonusWindow(bool playAnimation, const animationsToPlay& award);
  bool lastBuyedBonus(const std::string& nameOfBonus);
  void UpdateBonus();
  void calculateBonus();

  // Rewarded videos: the gold-bars video offer, and the readiness checks of the five-second
  // routine (the first ready video starts a check every 300 s).
  void ShowAdOnGoldenBars();
  void checkAdverts();

  // Station upgrades and finished builds.
  std::int32_t MechanicLevel() const { return mechanicLevel; }
  void MechanicLevel(std::int32_t level);
  std::int32_t PartsLevel() const { return itemPartsLevel; }
  void PartsLevel(std::int32_t level);
  void setVisibleItemsByLevel(bool visibleItemsFromMechanic, bool visible, bool hideAll) override;
  void setUpgradingCover();
  void destroySlotMachineUpgradingSign();
  void checkAllObjectIfIsBuild();
  std::string upgradeMeTime() const;
  std::string upgradePaTime() const;
  std::string upgradePlayingMachineTime() const;

  // Settings menu and screen, friends and the invited-user window (settings_menu.cpp,
  // friends_hub.cpp).
  plat::Ref<plat::GameObject> SettingsMenu, SettingsScreen, FriendListWindow, InvitedUserWindow;
  std::int32_t countFriendInvite = 0;  // friend requests waiting for this player
  std::string friendInvitedIds;
  plat::Ref<plat::GameObject> settingsMenuB, settingsScreenB, friendListB, invitedUserWindowB;
  void ShowSettingsMenu(bool canMove);
  void ShowMainSettings();
  void CloseSettingsWindow();
  void ShowAlertOnSettings();
  void ShowFriendList();
  void CloseFriendsList();
  void ShowFriends(const std::string& data, bool retun) override;
  void SerchFriends(const std::string& name, bool retun) override;
  void AddFriend(const std::string& Id);
  void RemoveFriend(const std::string& Id);
  void AcceptFriend(const std::string& data);
  void CheckFriendInvites(bool showData, const std::string& data) override;
  void checkInvitedUser(const std::string& data) override;
  void printUsername(const std::string& name) override;
  void ShowinvitedUserWindow(int type, const std::string& datinv);
  // The channel is broken (the connection-error window is up): friends change nothing.
  bool channelBroken() const;

  // The back key's quit has asked; the dialog is open.
  bool quitDialogOpen() const { return quitDialog_.get() != nullptr; }

 private:
  plat::Routine fiveSecondRoutine();
  plat::Routine fiveMinuteRoutine();
  void refreshAdverts();
  plat::Routine animationRoutine();
  plat::Routine countRoutine(animationsToPlay::Awards kind, std::int32_t amount,
                             plat::Ref<plat::GameObject> pack);
  // What the player owns of `kind` once every award has counted up: the shown value, the rest
  // of the counts running and the awards waiting their turn. The saves send this, so that a save
  // during a count, or a game that ends before the count does, loses no award.
  std::int64_t owned(animationsToPlay::Awards kind) const;
  std::int32_t ownedInt(animationsToPlay::Awards kind) const {
    return std::int32_t(std::clamp<std::int64_t>(owned(kind), INT32_MIN, INT32_MAX));
  }
  plat::Routine unlockAfter(float seconds);
  plat::Routine quitAfterSave();
  plat::Routine soundCooldown(bool* flag);
  void askQuit();
  void fitSafeArea();
  void placeOffers();
  void markOwnedItems();
  void fitParts();
  void buildQueues();
  void showSlotMachine();
  bool runStationCover(plat::TimePoint& start, std::int32_t upgradeTime, plat::Ref<plat::GameObject>& cover,
                       plat::GameObject* station, plat::Vec3 pos, plat::Vec3 scale, plat::Vec3 rot,
                       std::string_view stationName);
  std::vector<plat::Ref<itemInfoComponent>>* catalogueOfKind(int kind);
  static std::vector<bool> ownedFlags(const std::vector<plat::Ref<itemInfoComponent>>& catalogue);
  static std::vector<std::string> buildTexts(const std::vector<plat::Ref<itemInfoComponent>>& catalogue);
  SaveDataC* channel() const;
  void visitSettingsFields(plat::FieldVisitor& v);
  bool invokeSettings(std::string_view method, std::string_view argument);
  void closeSettingsMenu(bool unlock);
  // Where hub windows are made: the safe canvas, or the scene root in a scene without one.
  plat::Transform* windowParent() {
    plat::GameObject* canvas = safeCanvas();
    return canvas ? &canvas->transform() : nullptr;
  }

  static inline plat::Ref<MainGameRuner> self_;
  std::int32_t mechanicLevel = 1, itemPartsLevel = 1;
  BuildQueue mechanicBuildQueue_, partsBuildQueue_;
  plat::Ref<plat::GameObject> safeArea_;
  plat::Rect currentSafeArea;
  plat::Ref<plat::GameObject> quitDialog_;
  plat::Ref<plat::GameObject> dailyBonusWindow_;
  bool animationRunning_ = false;
  // Money, gold and XP of awards that are still counting up, by award kind.
  std::array<std::int64_t, 3> counting_{};
  bool pressButtonCooling_ = false, putItemsCooling_ = false;
  bool adRoutineStarted_ = false;
  plat::Ref<plat::GameObject> adsOffer_;
  bool quitting_ = false;
};
