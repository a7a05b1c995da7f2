// MainGameRuner: the scene start, the local file and the record mapped into the hub, missions,
// the saves, the back key, focus loss and the periodic routines.

#include "game/hub/main_game_runer.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "game/hub/camera_control_main.h"
#include "game/hub/hub_tutorial.h"
#include "game/hub/mission_board.h"
#include "game/hub/shop_bonuses.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/data.h"
#include "game/profile/date_time.h"
#include "game/profile/find.h"
#include "game/profile/formater.h"
#include "game/profile/save_and_load_data.h"
#include "game/profile/static_value.h"
#include "game/profile/text_fields.h"
#include "game/startup/start_scene_links.h"
#include "game/ui/cancel_script.h"
#include "platform/content/content.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/http_system.h"
#include "platform/render/quality.h"
#include "platform/render/screen.h"
#include "platform/scene/world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/device_log.h"
#include "platform/time/clock.h"
#include "platform/ui/rect_transform.h"

using T = TransportData::dataTrasport;

namespace {

// Both a null root and a name that is not found give null, so callers can pass an unset reference
// straight in and need only one check, on the result.
plat::GameObject* childOf(plat::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  plat::Transform* t = find::findChild(name, root->transform());
  return t ? &t->object() : nullptr;
}

void logFailure(std::string_view where, const std::exception& e) {
  plat::Log::error("hub: " + std::string(where) + ": " + e.what());
}

// Both references are followed without a check, so a list sorted with this must hold no null
// entries.
bool byLevel(const plat::Ref<itemInfoComponent>& a, const plat::Ref<itemInfoComponent>& b) {
  return a->info.prchedMechanicLevel < b->info.prchedMechanicLevel;
}

// Without a content system the list is simply empty. The sort is stable, so items of equal level
// keep the order the loader gave them: levels 3, 1, 3 become 1, then the first 3, then the second.
// Code that takes the first match, such as the magazine choice in fitParts, depends on this order.
std::vector<plat::Ref<itemInfoComponent>> loadCatalogue(std::string_view folder) {
  std::vector<plat::Ref<itemInfoComponent>> out;
  if (plat::Content* content = plat::Content::of(plat::World::current()))
    for (itemInfoComponent* c : content->loadAllTemplatesWith<itemInfoComponent>(folder)) out.emplace_back(c);
  std::stable_sort(out.begin(), out.end(), byLevel);
  return out;
}

// Names are compared with the template object's own name, so the item names in the record must
// equal the template names exactly. The first match wins, null entries are skipped, and no match
// gives null.
itemInfoComponent* findByName(const std::vector<plat::Ref<itemInfoComponent>>& catalogue,
                              std::string_view name) {
  for (const auto& item : catalogue)
    if (item && item->object().name() == name) return item.get();
  return nullptr;
}

}  // namespace

// These values stand until loadData and setDataFromS replace them. The times need a defined start
// because setDataFromS parses the playing machine's start and the last login only when the
// record's text is not empty.
MainGameRuner::MainGameRuner() {
  gameSettings.graphicSetings = GameSettings::graphicSet::Midium;
  gameSettings.sensitivity = 160;
  gameSettings.useZoomSlider = true;
  mechanicTimeUpgradeStart = partsTimeUpgradeStart = buildingPlayMachineTimeUpgradeStart = kMinDateTime;
  lastLogin = bonusTimeStart = kMinDateTime;
}

// The strings are the keys handed to the visitor, odd spellings included. Changing one cuts the
// field off from the data stored under that key, even though the code still builds.
void MainGameRuner::visitFields(plat::FieldVisitor& v) {
  v("buildTimeInSecSlotMachine", buildTimeInSecSlotMachine)("debug", debug);
  v.visit("gameSettings", plat::RecordField{[this](plat::FieldVisitor& f) {
            f("graphicSetings", gameSettings.graphicSetings)("gameDifficulty", gameSettings.gameDifficulty)(
                "music", gameSettings.music)("sound", gameSettings.sound)(
                "notifications", gameSettings.notifications)("sensitivity", gameSettings.sensitivity)(
                "useZoomSlider", gameSettings.useZoomSlider);
          }});
  v("mainCanvas", mainCanvas)("ConfirmDialog", ConfirmDialog)("MoneyPack", MoneyPack)("GoldPack", GoldPack)(
      "XpPack", XpPack)("DailyBonusWindow", DailyBonusWindow)("UpgradingCover", UpgradingCover)("slotMachine",
                                                                                                slotMachine);
  v("adsOfferWindow", adsOfferWindow);
  v("mechanciUpgradeCoverPos", mechanciUpgradeCoverPos)("PartsUpgradeCoverPos", PartsUpgradeCoverPos)(
      "playingMachineUpgradeCoverPos", playingMachineUpgradeCoverPos)("mechanciUpgradeCoverScale",
                                                                      mechanciUpgradeCoverScale)(
      "PartsUpgradeCoverScale", PartsUpgradeCoverScale)("playingMachineUpgradeCoverScale",
                                                        playingMachineUpgradeCoverScale)(
      "PartsUpgradeCoverRot", PartsUpgradeCoverRot)("playingMachineUpgradeCoverRot",
                                                    playingMachineUpgradeCoverRot);
  v("tMoney", tMoney)("tGold", tGold)("tPlayerName", tPlayerName)("tPlayerLevel", tPlayerLevel)("bonusText",
                                                                                                bonusText);
  v("levelBar", levelBar)("ranksImage", ranksImage)("topRow", topRow)("backButton", backButton)(
      "settingsButton", settingsButton)("settingsButtonGroup", settingsButtonGroup)("goldBonus2x",
                                                                                    goldBonus2x);
  v("boxesOnGround", boxesOnGround)("slotMachinePlace", slotMachinePlace)("mechanicStation", mechanicStation)(
      "partsStation", partsStation)("camMain", camMain)("sounds", sounds)("dailyMissionsC", dailyMissionsC);
  v("startBuildingClip", startBuildingClip)("coinsClip", coinsClip)("pressButtonClip", pressButtonClip)(
      "putItemsOnGunClip", putItemsOnGunClip);
  visitSettingsFields(v);
}

// The lookup runs afresh on each call and gives null when there is no object tagged MainClass or
// it has no SaveDataC. Save methods then quietly do nothing.
SaveDataC* MainGameRuner::channel() const {
  plat::GameObject* main = plat::World::current().findWithTag("MainClass");
  return main ? main->getComponent<SaveDataC>() : nullptr;
}

// Each setCurrent call passes this object twice, as the one to be called and as the lifetime that
// bounds the registration.
void MainGameRuner::awake() {
  self_ = this;
  HubLinks::setCurrent(this, this);
  BoardHub::setCurrent(this, this);
  GuideHook::setCurrent(this, this);
  DailyMissions::installProgressReceiver();
  HubSettingsHook::setCurrent(this, this);
  BenchHub::setCurrent(this, this);
}

// The reference is cleared only if it still points here. When the hub scene is reloaded, the new
// instance may already have put itself in self_, and the old one must not wipe that out.
void MainGameRuner::onDestroy() {
  if (self_.get() == this) self_.reset();
}

// The child is looked up once and then kept; while it is missing, each call searches again and the
// main canvas is used in its place. The result is null only when the main canvas is unset too.
plat::GameObject* MainGameRuner::safeCanvas() {
  if (!safeArea_) safeArea_ = childOf(mainCanvas.get(), "SafeScreenArea");
  return safeArea_.get() ? safeArea_.get() : mainCanvas.get();
}

// Anchors are fractions of the screen: on a 2000 by 1000 screen with a safe area from x 100 to
// 1900 at full height, they become (0.05, 0) and (0.95, 1). With size delta and position at zero,
// the rectangle fills exactly the space between the anchors.
void MainGameRuner::fitSafeArea() {
  // Stored before the early return, because update() compares against this value each frame and
  // would otherwise call this again every frame when there is nothing to resize.
  currentSafeArea = plat::Screen::safeArea();
  plat::GameObject* safe = safeCanvas();
  auto* rt = safe ? safe->getComponent<plat::RectTransform>() : nullptr;
  if (!rt) return;
  float w = float(plat::Screen::width()), h = float(plat::Screen::height());
  rt->setAnchors({currentSafeArea.x / w, currentSafeArea.y / h},
                 {currentSafeArea.xMax() / w, currentSafeArea.yMax() / h});
  rt->setSizeDelta({0, 0});
  rt->setAnchoredPosition({0, 0});
}

// The order of the steps matters. The catalogues must be loaded before the record is mapped, since
// the record names items that are looked up in them, and the labels, offers and benches then use
// the mapped values. A failure in the mapping is logged and the start goes on with whatever was
// set by then.
void MainGameRuner::start() {
  // 1. The safe canvas, the camera, the catalogues.
  fitSafeArea();
  if (CameraControlMain* cam = camMain.get()) cam->Inicilize();
  loadGun = loadCatalogue("ShopGuns/");
  loadScope = loadCatalogue("Scope/");
  loadMag = loadCatalogue("Mag/");
  loadBipod = loadCatalogue("Bipod/");
  loadBullet = loadCatalogue("Bullet/");

  // 2. The record into the hub.
  try {
    if (SaveDataC* ch = channel()) {
      // A mission finished on the last trip is added to the record's list before setDataFromS
      // reads it, so its offer shows as finished at once. With ID 12, "3;7" becomes "3;7;12", and
      // an empty list becomes "12" without a leading separator.
      if (const auto& carried = StaticValue::missionInfo; carried && carried->finisfed) {
        std::string finished = ch->uDat.missionFinished.value_or("");
        if (!finished.empty()) finished += ";";
        finished += std::to_string(carried->ID);
        ch->uDat.missionFinished = finished;
      }
      // Set before loadData, which writes this name into the local file when it brings back
      // carried settings.
      playerName = ch->uDat.userN.value_or("");
      if (tPlayerName) tPlayerName->setText(playerName);
    }
    loadData();
    setDataFromS();
  } catch (const std::exception& e) {
    logFailure("the record could not be mapped", e);
  }

  // 3.-6.
  if (tPlayerLevel) tPlayerLevel->setText(std::to_string(playerLevel));
  SetLevel();
  showSlotMachine();
  if (tMoney) tMoney->setText(std::to_string(money));
  if (tGold) tGold->setText(std::to_string(gold));
  placeOffers();

  // 7. The carried awards and settings.
  if (StaticValue::ernedMoney > 0)
    addAnimationToQueue({animationsToPlay::Awards::money, StaticValue::ernedMoney, ""});
  if (StaticValue::playerLevelXp > 0)
    addAnimationToQueue({animationsToPlay::Awards::xp, std::int32_t(StaticValue::playerLevelXp), ""});
  // Cleared once queued, so another hub start in the same run does not award the same amounts
  // again.
  StaticValue::ernedMoney = 0;
  StaticValue::playerLevelXp = 0;
  // Back from the mission the tutorial sent the player to: with the zoom choice made there, the
  // tutorial is over.
  if (HubTutorial* guide = HubTutorial::current()) {
    guide->setRunner(this);
    // This must follow setDataFromS, which has handed the tutorial the record's count of finished
    // steps.
    guide->useCountedSteps();
    // PlayMission sets guideZoom to true when the player leaves from the last step. Finding it
    // false while the tutorial is still on that step is what ends the tutorial here.
    if (!StaticValue::guideZoom && guide->OnLastGideItem()) {
      guide->GuideFinished();
      // The true forces the write, which SaveGuideInfo otherwise skips once 40 or more steps are
      // counted.
      SaveGuideInfo(true);
    }
  }
  // The carried goals (counted in the mission) replace the file's; taken once, so a later hub
  // start in this run cannot bring back an older set.
  if (!StaticValue::dailyMissionInfoStatic.empty() && dailyMissionsC)
    dailyMissionsC->missions = std::move(StaticValue::dailyMissionInfoStatic);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. This also drops
  // the carried set when the hub has no daily missions component to take it.
  StaticValue::dailyMissionInfoStatic.clear();
  // PlayMission fills gameSet, so this runs on the way back from a mission. It comes after the
  // tutorial block because SaveMainDat stores the tutorial's step count.
  if (StaticValue::gameSet) {
    SaveData();
    SaveMainDat();
    if (StartSceneLinks* s = StartSceneLinks::find()) s->CountFinishedMissions();
  }
  // Replaces the plain numbers shown earlier with formatted ones and copies the balances into the
  // record.
  UpdateMoney();

  if (CameraControlMain* cam = camMain.get()) {
    if (cam->mechanichBenchSc) cam->mechanichBenchSc->InicalizeBench(true);
    if (cam->partsBenchSc) cam->partsBenchSc->InicalizeBench(false);
  }

  // 8. The daily missions (paying completed goals), level items, the daily checks, the bought
  // bonus, the five-second routine.
  if (dailyMissionsC) dailyMissionsC->SetMissions(safeCanvas(), this);
  setVisibleItemsByLevel(true, false, true);
  setVisibleItemsByLevel(false, false, true);
  setVisibleItemsByLevel(true, true, false);
  setVisibleItemsByLevel(false, true, false);
  // The daily bonus check first, then the daily missions, the day moved on and sent once.
  CheckDayliMissions(true);
  UpdateBonus();
  startRoutine(fiveSecondRoutine());

  // 9. Music, then input stays locked until the loading screen ends.
  if (plat::GameObject* music = childOf(&object(), "BeckgroundMusic"))
    if (auto* src = music->getComponent<plat::AudioSource>()) {
      // The music is started even when it is silenced, so a later MuteBackgroundMusic(false) makes
      // it heard without having to start it. A true music setting means muted.
      src->play();
      src->setMute(gameSettings.music);
    }
  CheckFriendInvites(false, "");
  ShowNextGuideItem("", true);
  // Both flags are cleared after the tutorial step is shown, so the start ends with input locked
  // whatever that step did to them.
  rotateEnable = false;
  canSelectObject_ = false;
  RescheduleNotifications();
}

// If no file can be read, the settings from the constructor stay and the daily missions are left
// alone. Otherwise settings carried back from a mission win over the file's, and the file's are
// used only when none were carried.
void MainGameRuner::loadData() {
  plat::DataFolder folder(plat::Application::dataPath());
  std::optional<Data> file = SaveAndLoadData::LoadData(folder);
  if (!file) {
    plat::appendDeviceLog(folder, "Faild to load data");
    return;
  }
  if (StaticValue::gameSet) {
    gameSettings = *StaticValue::gameSet;
    // The carried settings are written back at once together with the daily missions the file
    // already had. An empty player name falls back to the file's, so a record without a name does
    // not blank the stored one.
    SaveAndLoadData::SaveData(folder, playerName.empty() ? file->playerName : std::optional(playerName),
                              gameSettings, file->dailyMissions);
  } else {
    gameSettings.sound = file->sound;
    gameSettings.music = file->music;
    gameSettings.notifications = file->notifications;
    gameSettings.sensitivity = file->sensitivity;
    gameSettings.useZoomSlider = file->zoomSlider;
    // Only 1 to 3 are cast to the enum; any other number in the file, such as 0 or 7, becomes
    // VeryLow.
    gameSettings.graphicSetings = file->graphicSetings >= 1 && file->graphicSetings <= 3
                                      ? GameSettings::graphicSet(file->graphicSetings)
                                      : GameSettings::graphicSet::VeryLow;
    plat::Quality::setLevel(file->graphicSetings);
  }
  // The difficulty is taken from the file in both cases, so it replaces the one in the carried
  // settings.
  gameSettings.gameDifficulty = GameSettings::DifficultySetingsToInt(file->gameDifficulty);
  // This is only the first fill: start() later replaces these missions with the set carried from a
  // mission, if there is one.
  if (dailyMissionsC) dailyMissionsC->SetMissions(file->dailyMissions);
}

// The numbers match the part types and the digits stored in the parts queue rows, so renumbering
// them would send stored items to the wrong catalogue. Rifles have no number here, and anything
// outside 0 to 3 gives null, which callers must check.
std::vector<plat::Ref<itemInfoComponent>>* MainGameRuner::catalogueOfKind(int kind) {
  switch (kind) {
    case 0:
      return &loadMag;
    case 1:
      return &loadScope;
    case 2:
      return &loadBullet;
    case 3:
      return &loadBipod;
    default:
      return nullptr;
  }
}

// Copies the record into the hub and leaves everything untouched when there is no channel. The
// helpers it calls, buildQueues, markOwnedItems and fitParts, fetch the channel again and use it
// unchecked, relying on the test made here.
void MainGameRuner::setDataFromS() {
  SaveDataC* ch = channel();
  if (!ch) return;
  UserDat& u = ch->uDat;
  // 1.-4.
  playerLevelXp = u.xpPoints;
  money = u.money;
  gold = u.gold;
  buyedPlayingMachine = u.buyedPlayingMachine;
  if (!u.startBuildPlayingMachine.empty())
    buildingPlayMachineTimeUpgradeStart = Formater::FormatTime(u.startBuildPlayingMachine);
  daysOfPlayingInRow = u.daysPlayingInRow;
  // The legacy count of finished offers; the offers are rebuilt below in any case.
  for (std::int32_t i = 0; i < u.missionInfo && i < std::int32_t(allMissions.size()); ++i)
    allMissions[std::size_t(i)].finisfed = true;
  if (!u.lastLogInTime.empty()) lastLogin = Formater::FormatTime(u.lastLogInTime);
  guideFinishedSteps = u.guideFinished;
  if (HubTutorial* guide = HubTutorial::current()) guide->setGuideFinished(u.guideFinished);
  if (!u.buyedBonus.empty()) {
    std::optional<std::int32_t> hours;
    if (ShopBonuses* shop = ShopBonuses::current()) hours = shop->bonusHours(u.buyedBonus);
    // The three strings are the bonus name, the time it was bought and its length in hours. Only
    // the first two are saved; the hours come from the shop each time and stay empty when the shop
    // is absent or gives none.
    buyedBonus = {u.buyedBonus, u.timeBuyedBonus, hours ? std::to_string(*hours) : ""};
  }
  // 5. Stations.
  MechanicLevel(ch->mechanicStation.level);
  PartsLevel(ch->partsStation.level);
  mechanicTimeUpgradeStart = ch->mechanicStation.startUpgrading;
  partsTimeUpgradeStart = ch->partsStation.startUpgrading;
  // 6.-8.
  buildQueues();
  markOwnedItems();
  fitParts();
  std::string selected = u.findSelectedGun();
  // A name that is not in the catalogue gives null, the same as no choice, and PlayMission then
  // refuses to start.
  selectedGun = selected.empty() ? nullptr : findSelectedGun(selected);
  // 9. The offers, finished as the record lists them.
  if (MissionBoard* board = MissionBoard::current()) {
    allMissions = board->onStart(u.missionFinished.value_or(""));
    // The flags that came with the rebuilt offers are dropped, so the record's list alone decides
    // which are finished, before the carried mission is merged in.
    for (MisionInfoSc& m : allMissions) m.finisfed = false;
    for (const std::string& id : textFields::split(u.missionFinished.value_or(""), ';')) {
      std::int32_t n = -1;
      try {
        n = textFields::parseInt32(id);
      } catch (const std::exception&) {
        continue;  // an empty or broken entry marks nothing
      }
      // The stored number is used as a position in allMissions, while start() adds mission IDs to
      // the list, so the marking relies on an offer's position being equal to its ID. With five
      // offers, "2;;x;9" marks only the one at position 2: the empty entry and the x fail to parse
      // and 9 is out of range.
      if (n >= 0 && std::size_t(n) < allMissions.size()) allMissions[std::size_t(n)].finisfed = true;
    }
    if (const auto& carried = StaticValue::missionInfo)
      for (MisionInfoSc& m : allMissions)
        if (m.ID == carried->ID) {
          // The flag is kept aside because the next line overwrites the whole offer. Combining
          // both values means that failing a mission on a replay does not undo an earlier finish.
          bool finished = m.finisfed;
          m = *carried;
          m.finisfed = finished || carried->finisfed;
        }
  }
}

void MainGameRuner::buildQueues() {
  SaveDataC* ch = channel();
  std::vector<BuildQueue::Row> partRows, rifleRows;
  std::map<std::string, int> kindOf;
  for (const PartsQueue& row : ch->partsStation.partsQueue) {
    partRows.push_back({row.sitemName, row.startBuild});
    // The kind is stored as a single digit character, so "2" gives 2, the bullets. An empty or
    // longer text gives -1, for which no catalogue exists, and the lookup below yields null.
    kindOf[row.sitemName] = row.ItemType.size() == 1 ? row.ItemType[0] - '0' : -1;
  }
  for (const MechanicQueue& row : ch->mechanicStation.MechanicQueue)
    rifleRows.push_back({row.name, row.startBuild});
  partsBuildQueue_.restore(partRows, [&](const std::string& name) -> itemInfoComponent* {
    auto* catalogue = catalogueOfKind(kindOf[name]);
    return catalogue ? findByName(*catalogue, name) : nullptr;
  });
  mechanicBuildQueue_.restore(rifleRows, [&](const std::string& name) { return findByName(loadGun, name); });
  buildQueueChanged(true);
  buildQueueChanged(false);
}

// The name lists are copies of the queues, and getBuildQueue reads only the copies. Call this
// after a queue changes, or readers will see the old names. True means the rifle station, false
// the parts station.
void MainGameRuner::buildQueueChanged(bool rifleStation) {
  (rifleStation ? buildMechanciQueuq : buildPartsQueuq) = buildQueueOf(rifleStation).names();
}

// Unlike catalogueOfKind this always has a list to return: a kind without a parts catalogue is
// treated as a rifle.
std::vector<plat::Ref<itemInfoComponent>>& MainGameRuner::catalogueOf(itemInfo::partsType kind) {
  if (auto* catalogue = catalogueOfKind(int(kind))) return *catalogue;
  return loadGun;
}

// Flags are reset before the record is applied, so marks from an earlier pass do not survive. A
// record row counts as owned only when its building flag is true, and rows naming unknown items
// are skipped.
void MainGameRuner::markOwnedItems() {
  try {
    UserDat& u = channel()->uDat;
    for (auto* catalogue : {&loadMag, &loadScope, &loadBullet, &loadBipod})
      for (auto& item : *catalogue) item->info.bought = item->info.basicItem;
    for (const PartsItem& part : u.partsB)
      if (part.building)
        if (auto* catalogue = catalogueOfKind(int(part.type)))
          if (itemInfoComponent* item = findByName(*catalogue, part.nameParts)) item->info.bought = true;
    // Rifles start as not owned even when they are basic items, unlike the parts above, so a rifle
    // needs its own row in the record.
    for (auto& item : loadGun) item->info.bought = false;
    for (const GunItem& gun : u.gunB)
      if (gun.building)
        if (itemInfoComponent* item = findByName(loadGun, gun.itemName)) item->info.bought = true;
  } catch (const std::exception& e) {
    logFailure("marking owned items stopped", e);
  }
}

void MainGameRuner::fitParts() {
  UserDat& u = channel()->uDat;
  // Goes from a part id to its record row, from the row's type to a catalogue and from its name to
  // the template. A gap at any of these steps gives null, which leaves that slot empty.
  auto partTemplate = [&](std::int32_t id) -> itemInfoComponent* {
    PartsItem* part = u.FindRowOfPartsById(id);
    if (!part) return nullptr;
    auto* catalogue = catalogueOfKind(int(part->type));
    return catalogue ? findByName(*catalogue, part->nameParts) : nullptr;
  };
  for (const GunItem& gun : u.gunB) {
    itemInfoComponent* rifle = findByName(loadGun, gun.itemName);
    if (!rifle) continue;
    itemInfoComponent& parts = *rifle;
    parts.scopeOnGun = gun.scope >= 0 ? partTemplate(gun.scope) : nullptr;
    // A negative id means no magazine was chosen, so a basic one is fitted. Only the first family
    // on each side is compared: a rifle listing A, B takes a basic magazine whose first family is
    // A, not one that starts with B. As loadMag is sorted by level, the lowest-level match is
    // used.
    if (gun.mag < 0) {
      const auto& families = rifle->info.magCopatible;
      for (auto& mag : loadMag)
        if (mag->info.basicItem && !mag->info.magCopatible.empty() && !families.empty() &&
            mag->info.magCopatible.front() == families.front()) {
          parts.magInGun = mag;
          break;
        }
    } else {
      parts.magInGun = partTemplate(gun.mag);
    }
    if (gun.bipod >= 0) parts.bipodOnGun = partTemplate(gun.bipod);
    // The type is checked so that an id pointing to another kind of part cannot change the
    // ammunition. The bullet is not attached as an object: its type and speed are copied into the
    // rifle, and its name is kept for PlayMission to look up.
    if (gun.bullets >= 0)
      if (PartsItem* part = u.FindRowOfPartsById(gun.bullets);
          part && part->type == PartsItem::partsType::bullet)
        if (itemInfoComponent* bullet = findByName(loadBullet, part->nameParts)) {
          rifle->info.bulletType = bullet->info.bulletType;
          rifle->info.bulletSpeedMs = bullet->info.bulletSpeedMs;
          rifle->info.selectedBulletsName = bullet->object().name();
        }
  }
}

// The result is 0 both for the first rifle and when nothing is selected, so it cannot be used to
// tell whether a rifle is chosen.
std::int32_t MainGameRuner::findSelectedGun() const {
  for (std::size_t i = 0; i < loadGun.size(); ++i)
    if (selectedGun && loadGun[i].get() == selectedGun.get()) return std::int32_t(i);
  return 0;
}

itemInfoComponent* MainGameRuner::findSelectedGun(std::string_view gunName) const {
  return findByName(loadGun, gunName);
}

std::vector<std::string> MainGameRuner::getBuildQueue(bool startFrom) const {
  return startFrom ? buildMechanciQueuq : buildPartsQueuq;
}

// The result has one entry per catalogue item in the same order, with false for a null item, so
// its positions can be matched to the catalogue's.
std::vector<bool> MainGameRuner::ownedFlags(const std::vector<plat::Ref<itemInfoComponent>>& catalogue) {
  std::vector<bool> out;
  for (const auto& item : catalogue) out.push_back(item && item->info.bought);
  return out;
}

std::vector<std::string> MainGameRuner::buildTexts(
    const std::vector<plat::Ref<itemInfoComponent>>& catalogue) {
  std::vector<std::string> out;
  for (const auto& item : catalogue) out.push_back(item ? item->info.startBuildT : "");
  return out;
}

std::vector<bool> MainGameRuner::SetMissionsInfoFinished() const {
  std::vector<bool> out;
  for (const MisionInfoSc& m : allMissions) out.push_back(m.finisfed);
  return out;
}

// Removes the local file and resets the flags in memory, but does not touch the record in the
// channel, so the reloaded hub maps that same record again.
void MainGameRuner::RestartToMainSettings() {
  plat::DataFolder folder(plat::Application::dataPath());
  SaveAndLoadData::RemoveSaveFile(folder);
  for (MisionInfoSc& m : allMissions) m.finisfed = false;
  for (auto* catalogue : {&loadGun, &loadScope, &loadMag, &loadBullet, &loadBipod})
    for (auto& item : *catalogue) item->info.bought = item->info.basicItem;
  // The hub is loaded over the start scene, which stays: the hub alone is loaded again.
  plat::World& world = plat::World::current();
  if (plat::Scene* own = object().scene()) {
    // The name is copied because the scene it belongs to is unloaded before the name is used to
    // load it again.
    std::string name = own->name();
    world.unloadScene(name);
    world.loadSceneAdditive(name);
  }
}

void MainGameRuner::placeOffers() {
  if (MissionBoard* board = MissionBoard::current()) board->placeOffers(allMissions);
}

// Nothing is carried over unless both a rifle and a scope are in place; the checks come first, so
// a refusal leaves StaticValue as it was. Parts travel as template names, and a missing magazine
// or bipod leaves its name unset.
bool MainGameRuner::PlayMission(const MisionInfoSc* info, const std::string& missionName) {
  itemInfoComponent* rifle = selectedGun.get();
  if (!rifle) return false;
  if (!rifle->scopeOnGun) return false;
  const itemInfoComponent& parts = *rifle;
  StaticValue::CarriedRifle carried;
  carried.gun = rifle->object().name();
  carried.scope = parts.scopeOnGun->object().name();
  if (parts.magInGun) carried.mag = parts.magInGun->object().name();
  if (parts.bipodOnGun) carried.bipod = parts.bipodOnGun->object().name();
  // The bullet name is carried only if the catalogue still has that bullet.
  if (findByName(loadBullet, rifle->info.selectedBulletsName))
    carried.bullet = rifle->info.selectedBulletsName;
  StaticValue::selectedGun = carried;
  StaticValue::selectedGunInfo = rifle->info;
  // Without an info the mission already held in StaticValue stays.
  if (info) StaticValue::missionInfo = *info;
  // A filled gameSet is what makes the next hub start take its settings from here instead of the
  // file, and save on arrival.
  StaticValue::gameSet = gameSettings;
  StaticValue::debug = debug;
  StaticValue::dailyMissionInfoStatic =
      dailyMissionsC ? dailyMissionsC->missions : std::vector<DailyMissionsCretor>{};
  StaticValue::bonusBuyed = bonusBuyed();
  HubTutorial* guide = HubTutorial::current();
  StaticValue::guideZoom = guide && guide->OnLastGideItem();
  if (sounds) sounds->stop();
  if (StartSceneLinks* s = StartSceneLinks::find()) s->loadSceen(1, missionName);
  return true;
}

// Refreshes the step count from the tutorial, writes the whole set of main values into the record
// and then has the channel save it. The record must be updated first, as the channel is given only
// the kind of save.
void MainGameRuner::SaveMainDat() {
  SaveDataC* ch = channel();
  if (!ch) return;
  if (HubTutorial* guide = HubTutorial::current()) guideFinishedSteps = guide->stepsPassed();
  ch->uDat.UpdateMainData(ownedInt(animationsToPlay::Awards::money), ownedInt(animationsToPlay::Awards::gold),
                          ownedInt(animationsToPlay::Awards::xp), buyedPlayingMachine,
                          Formater::FormatTime(buildingPlayMachineTimeUpgradeStart), guideFinishedSteps,
                          Formater::FormatTime(lastLogin), daysOfPlayingInRow, buyedBonus[0], buyedBonus[1]);
  ch->SaveData(T::UpdateMainDat);
}

// Changes the balances in the record only; nothing is saved through the channel until a later call
// such as SaveMainDat.
void MainGameRuner::SaveMainDatX() {
  if (SaveDataC* ch = channel())
    ch->uDat.UpdateMainDatXp(ownedInt(animationsToPlay::Awards::money),
                             ownedInt(animationsToPlay::Awards::gold),
                             ownedInt(animationsToPlay::Awards::xp));
}

void MainGameRuner::UpdateMoney() {
  if (tMoney) tMoney->setText(Formater::moneyFormat(money));
  if (tGold) tGold->setText(Formater::moneyFormat(gold));
  SaveMainDatX();
}

// A false result is turned into an exception so that both kinds of failure end in the same log
// line. Nothing reaches the caller, so quitting goes on even if the file could not be written.
void MainGameRuner::SaveData() {
  plat::DataFolder folder(plat::Application::dataPath());
  try {
    std::string daily = dailyMissionsC ? dailyMissionsC->sMissionsInfoToSave() : std::string();
    if (!SaveAndLoadData::SaveData(folder, playerName, gameSettings, std::move(daily)))
      throw std::runtime_error("the local file was not written");
  } catch (const std::exception& e) {
    plat::Log::error(std::string(e.what()) + " Faild to save data");
  }
}

// Below 40 steps the count is stored on each call; from 40 on only when save is true. At 39 a
// plain call still writes, at 40 it does not. Without a tutorial the last known count is used.
void MainGameRuner::SaveGuideInfo(bool save) {
  if (HubTutorial* guide = HubTutorial::current()) guideFinishedSteps = guide->stepsPassed();
  if (guideFinishedSteps >= 40 && !save) return;
  if (SaveDataC* ch = channel()) {
    ch->uDat.UpdateGiudeInfo(guideFinishedSteps);
    ch->UpdateData(T::updateGuideInfo);
  }
}

void MainGameRuner::SaveDataDaysOfPlaying() {
  if (SaveDataC* ch = channel()) {
    ch->uDat.UpdateDaysOfPlaying(daysOfPlayingInRow, lastLogin);
    ch->UpdateData(T::updateDaysOfPlaying);
  }
}

void MainGameRuner::SaveDataToDBPlayingMachine() {
  if (SaveDataC* ch = channel()) {
    ch->uDat.UpdatePlayingMachineData(buyedPlayingMachine, buildingPlayMachineTimeUpgradeStart);
    ch->UpdateData(T::updatePlayingMachine);
  }
}

void MainGameRuner::SaveBuyedBonus() {
  if (SaveDataC* ch = channel()) {
    ch->uDat.UpdateBuyedBonus(buyedBonus[0], buyedBonus[1]);
    ch->UpdateData(T::updateBuyedBonus);
  }
}

void MainGameRuner::logOut() {
  if (StartSceneLinks* s = StartSceneLinks::find()) s->loadSceen(3, "");
}

void MainGameRuner::ShowNextGuideItem(const std::string& comeFrom, bool showNext) {
  if (HubTutorial* guide = HubTutorial::current()) guide->onStart(safeCanvas(), comeFrom, showNext);
}

void MainGameRuner::ShowPrevGuideItem(const std::string& comeFrom, bool showNext, bool goBack) {
  if (HubTutorial* guide = HubTutorial::current()) guide->showPrevGuideItem(comeFrom, showNext, goBack);
}

// The two flags change together, and the tutorial is asked only after they are set, since the
// unlock would otherwise overwrite its limits.
void MainGameRuner::setInputLocked(bool locked) {
  rotateEnable = !locked;
  canSelectObject_ = !locked;
  // What the tutorial's current step forbids stays forbidden.
  if (!locked)
    if (HubTutorial* guide = HubTutorial::current()) guide->limitInput();
}

plat::Routine MainGameRuner::unlockAfter(float seconds) {
  co_await plat::waitSeconds(seconds);
  setInputLocked(false);
}

// Returns at once; input opens a tenth of a second later, through setInputLocked, so the
// tutorial's limits still hold.
void MainGameRuner::alowRotateCam() { startRoutine(unlockAfter(0.1f)); }

void MainGameRuner::update() {
  setUpgradingCover();
  if (HubTutorial* guide = HubTutorial::current()) guide->setArrowToBox();
  // Compared with the area last fitted, so the layout is redone only when it changes, for example
  // when the screen is turned.
  if (!(plat::Screen::safeArea() == currentSafeArea)) fitSafeArea();
  if (plat::Input::getKeyDown(plat::Key::Back)) askQuit();
}

void MainGameRuner::askQuit() {
  // Pressing Back again while the dialog is open or a quit is under way does nothing, so dialogs
  // do not pile up.
  if (quitDialog_ || quitting_ || !ConfirmDialog) return;
  setInputLocked(true);
  plat::GameObject& dialog = plat::instantiate(*ConfirmDialog, windowParent());
  quitDialog_ = &dialog;
  if (auto* cancel = dialog.getComponent<CancelScript>()) {
    // The callbacks run later, when the hub may already be gone, so they hold a reference they can
    // test instead of a bare pointer.
    plat::Ref<MainGameRuner> me = this;
    cancel->SetWarningMessage(
        "Are you sure you want to quit the game?",
        [me] {
          if (!me) return;
          me->quitting_ = true;
          // The local file first, then the main data, and the quit once the server has answered
          // (or the request has timed out), so the last state is not lost.
          me->SaveData();
          me->SaveMainDat();
          me->startRoutine(me->quitAfterSave());
        },
        [me] {
          if (me) me->setInputLocked(false);
        });
  }
}

plat::Routine MainGameRuner::quitAfterSave() {
  plat::World& world = plat::World::current();
  auto* http = world.system<plat::net::HttpSystem>();
  // The latest moment to quit is the request timeout plus half a second: a 10 second timeout would
  // give 10.5. Without this limit, a request that never ends would keep the game open.
  double until =
      plat::Time::realtime() + std::chrono::duration<double>(SaveDataC::requestTimeout).count() + 0.5;
  // One frame passes before the first check, giving the save just made a chance to appear among
  // the requests in flight.
  co_await plat::nextFrame();
  while (http && http->client().inFlight() > 0 && plat::Time::realtime() < until) co_await plat::nextFrame();
  plat::Application::quit();
}

void MainGameRuner::onApplicationFocus(bool focused) {
  // A mobile system may end an app in the background without further notice, so losing focus is
  // treated as the last sure chance to save.
  if (!focused) SaveMainDat();
}

plat::Routine MainGameRuner::fiveSecondRoutine() {
  while (true) {
    // The wait comes first because start() has just made the daily checks itself; the first round
    // here follows five seconds later.
    co_await plat::waitSeconds(5);
    calculateBonus();
    CheckDayliMissions(true);
    checkAdverts();
  }
}

bool MainGameRuner::invoke(std::string_view method, std::string_view argument) {
  // The settings handler is asked first, so a name it accepts never reaches the list below. An
  // unknown name returns false, and the argument is used only by the settings handler.
  if (invokeSettings(method, argument)) return true;
  if (method == "logOut")
    logOut();
  else if (method == "SaveMainDat")
    SaveMainDat();
  else if (method == "CloseDailyBonusWindow")
    CloseDailyBonusWindow();
  else if (method == "showDailyMissions")
    showDailyMissions();
  else if (method == "ShowAdOnGoldenBars")
    ShowAdOnGoldenBars();
  else
    return false;
  return true;
}

// Back control and settings button.

void MainGameRuner::HideBackButton(bool hide, bool removeAllEvents) {
  if (!backButton) return;
  backButton->setActive(!hide);
  // Dropping the old handlers keeps a press from also running what an earlier user of the button
  // attached.
  if (removeAllEvents)
    if (auto* b = backButton->getComponent<plat::Button>()) b->onClick.removeAll();
}

// This switches the DisableImage cover, not the button object, which stays active or hidden as it
// was. Enabling also makes the button clickable, while disabling leaves that flag alone.
void MainGameRuner::setBackButtonVisible(bool enabled) {
  if (!backButton) return;
  if (plat::GameObject* disabled = childOf(backButton.get(), "DisableImage")) disabled->setActive(!enabled);
  if (enabled)
    if (auto* b = backButton->getComponent<plat::Button>()) b->setInteractable(true);
}

void MainGameRuner::setWisibleBackButtonMainRow() {
  if (topRow) topRow->transform().setAsLastSibling();
  // The back control sits in a panel of the safe area: the panel comes to the front too, over
  // any window made in the safe area since.
  plat::GameObject* safe = safeCanvas();
  // Climbs from the button to just below the safe canvas and moves each object to the end of its
  // parent's children. For a button inside a panel, the button goes last in the panel and then the
  // panel last in the canvas.
  for (plat::Transform* t = backButton ? &backButton->transform() : nullptr;
       t && safe && &t->object() != safe; t = t->parent())
    t->setAsLastSibling();
}

bool MainGameRuner::SettingsButtonEnabled() const {
  if (!settingsButton) return false;
  auto* b = settingsButton->getComponent<plat::Button>();
  return b && b->interactable();
}

void MainGameRuner::SettingsButtonEnabled(bool notUsable) {
  if (!settingsButton) return;
  // The parameter is inverted: true makes the button unusable.
  if (auto* b = settingsButton->getComponent<plat::Button>()) b->setInteractable(!notUsable);
}

void MainGameRuner::SettingsButtonGroupVisible(bool visible) {
  if (settingsButtonGroup) settingsButtonGroup->setActive(visible);
}

// Sounds: the setting's true means silenced.

void MainGameRuner::PlayStartBuildingSound() {
  if (!gameSettings.sound && sounds && startBuildingClip) sounds->playOneShot(*startBuildingClip);
}

void MainGameRuner::PlayCoinsSound() {
  if (!gameSettings.sound && sounds && coinsClip) sounds->playOneShot(*coinsClip);
}

// The flag is written after the wait, so it must still exist then; the callers pass members of the
// same object that runs the routine.
plat::Routine MainGameRuner::soundCooldown(bool* flag) {
  co_await plat::waitSeconds(0.2f);
  *flag = false;
}

void MainGameRuner::PlayPressButtonAudio() {
  if (gameSettings.sound || pressButtonCooling_) return;
  if (sounds && pressButtonClip) sounds->playOneShot(*pressButtonClip);
  // Set even when there was no clip to play. Further presses within 0.2 seconds are silent, and
  // the separate flag for putting items on a gun keeps the two sounds from blocking each other.
  pressButtonCooling_ = true;
  startRoutine(soundCooldown(&pressButtonCooling_));
}

void MainGameRuner::PlayPutItemsOnGunSound() {
  if (gameSettings.sound || putItemsCooling_) return;
  if (sounds && putItemsOnGunClip) sounds->playOneShot(*putItemsOnGunClip);
  putItemsCooling_ = true;
  startRoutine(soundCooldown(&putItemsCooling_));
}

// Only the audio source changes; the stored music setting stays, so the next hub start applies
// that setting again.
void MainGameRuner::MuteBackgroundMusic(bool mute) {
  if (plat::GameObject* music = childOf(&object(), "BeckgroundMusic"))
    if (auto* src = music->getComponent<plat::AudioSource>()) src->setMute(mute);
}

void MainGameRuner::OpenSefOnBonus() {
  if (CameraControlMain* cam = camMain.get()) cam->OpenSefOnBonus();
}
