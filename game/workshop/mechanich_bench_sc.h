#pragma once
// The screen of a workshop station, one controller for both stations (startFrom: true the rifle
// station, false the parts station). It shows the items the station can build at its level as a
// row of cards, the selected item's stats and prices, and the build queue of up to three slots;
// builds with money or gold, cancels for a full refund, skips the wait with gold, counts the build
// down every frame and completes it on time. Its other side is the station upgrade: the level
// block, the choice and countdown windows, cancel with refund and finish with gold.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/workshop/bench_hub.h"
#include "game/workshop/build_queue.h"
#include "game/workshop/item_info_component.h"
#include "game/workshop/upgrade_table.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/time/routine.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"

class SaveDataC;

class MechanichBenchSc : public plat::ComponentT<MechanichBenchSc> {
 public:
  static constexpr std::string_view kTypeName = "MechanichBenchSc";
  static constexpr std::string_view kQueueFull = "Building queue is full!";
  static constexpr std::string_view kNoMoney = "Not enough money!";
  static constexpr std::string_view kNoGold = "Not enough gold!";

  // Scene-set.
  std::int32_t MaxLevel = 2;
  plat::Ref<plat::GameObject> gunCard, benchScreen, upgradeWindow, seftyWindow, canvasBright, selectUpgrade;
  plat::Ref<plat::GameObject> gunSpownPoint;
  plat::Color defaultColor{1, 1, 1, 0.3921569f};
  plat::Color selectedColor{0.3207547f, 0.3207547f, 0.3207547f, 0.7098039f};
  std::vector<UpgradeRow> upgradeTimeAndprice;

  // State.
  std::vector<plat::Ref<plat::GameObject>> itemsList;       // the cards, in card order
  std::vector<plat::Ref<itemInfoComponent>> notBuyedItems;  // the templates behind the cards
  std::vector<plat::Ref<itemInfoComponent>> gunList;        // the built rifles in "GunDr"
  std::vector<plat::Ref<itemInfoComponent>> avalebleItems;  // card candidates after filtering
  std::int32_t selectedGunI = 0;
  std::int32_t level = 1;
  bool startFrom = true;
  std::string timeToBuildText = "Time to build item: ";
  std::string ugradeToL = "Upgrading to level: ";
  float maxDamage = 4000, maxRange = 6561, maxStability = 100, maxReloadSpeed = 6;
  std::int32_t MaxBuildQueueSize = 1;
  plat::Ref<itemInfoComponent> buildingItem;
  bool runFirstTime = true;
  plat::Ref<itemInfoComponent> itmToCancel;
  bool fisrtStart = false;
  std::int32_t lastUpgradeTimeISec = -1;
  double timerUpdateSkipButtonText = 0;
  float updateTextEveryfiveMin = 300;
  std::int32_t priceGoldSkipButton = 0;
  bool prntMaxLevel = false;
  bool startTimer = false;
  double timeInMinutes = 0;
  bool canClickBuild = true;

  void visitFields(plat::FieldVisitor& v) override;
  void update() override;
  bool invoke(std::string_view method, std::string_view argument) override;

  // Opening and closing (the hub camera); acceptLevel also applies a finished station upgrade.
  void showItems(bool station, bool acceptLevel);
  void Quit();
  void InicalizeBench(bool station);
  std::vector<std::string> SaveAndLoadQueueToString() const;
  itemInfoComponent* findSelectedItemInResourcesByNameReturnItemInfo(std::string_view name) const;
  std::int32_t CalculateDamageOfGun(const itemInfo& item) const;
  UpgradeTimeAndPrice GetUpgradeTime(std::int32_t forLevel) const;

  // The screen's buttons.
  void setGun(std::int32_t cardIndex);
  void saveGunToPrefeb() { build(false); }
  void saveGunToPrefebGold() { build(true); }
  void cancelBuildMainWindow();
  void setCancelWindovOnClickBuildQueueIcon(int slot);
  void cancelBuild();
  void skipBuildTimeSafty();
  void CloseBuildWindov();
  void showItemsFilter();
  void setCurentSelectedScope(int option);

  // Upgrades.
  void UpgradeMechanic();
  void upgradeWithMoney() { payUpgrade(false); }
  void upgradeWithGold() { payUpgrade(true); }
  void CancelUpgrqadeW();
  void cancelUpgrade();
  void skipUpgradeTimeSafty();
  std::int32_t CalculateGoldSkipUpgradePrice();
  std::int32_t skipTimeGoldCost();
  void showUpgradeButton();
  void updateMechanicLevel();

  // What is on screen (tests and the tutorial reach the parts through these).
  plat::GameObject* screen() const { return screen_.get(); }
  plat::GameObject* buildWindow() const { return buildWindow_.get(); }
  plat::GameObject* upgradeCountdown() const { return upgradeCountdown_.get(); }
  plat::GameObject* upgradeChoice() const { return upgradeChoice_.get(); }
  plat::GameObject* shownModel() const { return shownModel_.get(); }
  plat::GameObject* openDialog() const { return dialog_.get(); }
  BuildQueue* queue() const;

 private:
  void askCancelBuild(bool fromMainWindow);
  // The button on `o` runs `action` on this bench while the bench lives.
  void wire(plat::GameObject* o, std::function<void(MechanichBenchSc&)> action);
  BenchHub* hub() const { return BenchHub::current(); }
  SaveDataC* channel() const;
  plat::GameObject* find(std::string_view name) const;
  plat::GameObject* findIn(const plat::Ref<plat::GameObject>& group, std::string_view name) const;
  void setText(plat::GameObject* o, std::string text);
  void setActive(plat::GameObject* o, bool on);

  void createScreen();
  void bindScreen();
  void iconsLoadAndShow(std::vector<plat::Ref<itemInfoComponent>> models);
  void destroyCards();
  void SpownGunt(itemInfoComponent& item);
  void printInfoOfGun();
  void unlockQueue();
  void loadIconsToBuildQueue();
  void showItemInGuiBuildQueue(itemInfoComponent& item, int slot);
  void fillGunDropDown();
  void build(bool gold);
  void SavePartsToQueueAndDB(bool bought, itemInfoComponent& item);
  void setItemToBuild(itemInfoComponent& item);
  void removeFromQueue(itemInfoComponent& item, bool finished);
  void CancelBuildYse(bool fromMainWindow);
  void ReturnMoney(itemInfoComponent& item);
  void SkipBuildTimeYes();
  void buildFinishedNow();
  void showBuildingOnCard(const std::string& objectName, bool show);
  itemInfoComponent* selectedTemplate() const;
  void closeDialog();
  plat::GameObject* openConfirm(std::string title);
  void showError(plat::GameObject* label, std::string_view text);
  plat::Routine errorFor(plat::Ref<plat::GameObject> label, float seconds);
  plat::Routine clickGuard();
  void destroyShownModel();
  // Reminders go through the hub's seam; a build or upgrade starting schedules one.
  void remind(double seconds, const std::string& title, const std::string& text);
  void rescheduleReminders();

  // Upgrade side.
  bool upgradeCheckOnOpen(bool acceptLevel);
  void setUpgradeText();
  void payUpgrade(bool gold);
  void upgradeEveryFrame();
  void completeUpgrade(bool skippedWithGold);
  void SkipTimeToUpgrade();
  void SaftyCancelUpgradeYse();
  void closeCountdown();

  plat::Ref<plat::GameObject> screen_, buildWindow_, shownModel_, dialog_, upgradeCountdown_, upgradeChoice_;
  plat::Ref<plat::GameObject> parts_, info_, selectMenu_, levelGroup_, content_;
  plat::Ref<plat::Dropdown> slectGun, itemsFilter;
};

// Adds the workshop's bench components to a registry under their content names.
void registerWorkshopBenchComponents(plat::ComponentRegistry& registry);
