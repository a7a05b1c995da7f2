// MechanichBenchSc, build side: opening and closing, the cards, the selected item's details, the
// queue slots, building, the per-frame countdown, the build window, cancelling and skipping.

#include "game/workshop/mechanich_bench_sc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "game/profile/channel/save_data_c.h"
#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/time_format.h"
#include "game/ui/button_disable_color.h"
#include "game/ui/cancel_script.h"
#include "game/ui/guide_hook.h"
#include "game/ui/widget_tree.h"
#include "game/workshop/bench_purched_items_sc.h"
#include "game/workshop/build_records.h"
#include "game/workshop/build_timing.h"
#include "game/workshop/owned_item_names.h"
#include "game/workshop/salel_gun_info.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/device_log.h"
#include "platform/time/clock.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

using T = TransportData::dataTrasport;
using Kind = itemInfo::partsType;

namespace {

constexpr float kCardGap = 10;

void guide(const std::string& comeFrom) {
  if (GuideHook* g = GuideHook::current()) g->ShowNextGuideItem(comeFrom, true);
}

std::string durationText(std::int64_t seconds) {
  return TimeFormat::calculateTimeToStr(seconds, seconds < 3600);
}

// A stat text and the bar beside it ("LoadSlider", a sibling in the stat's own group).
void setStat(plat::GameObject* text, std::string value, float fraction) {
  if (!text) return;
  if (auto* t = text->getComponent<plat::Text>()) t->setText(std::move(value));
  plat::Transform* group = text->transform().parent();
  if (!group) return;
  if (plat::Transform* bar = group->find("LoadSlider")) {
    if (auto* img = bar->object().getComponent<plat::Image>()) img->setFillAmount(fraction);
    if (auto* s = bar->object().getComponent<plat::Slider>()) s->setValue(fraction);
  }
}

std::string trimmedNumber(float v) {
  std::string s = fmt::format("{:.2f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void MechanichBenchSc::visitFields(plat::FieldVisitor& v) {
  v("MaxLevel", MaxLevel)("gunCard", gunCard)("benchScreen", benchScreen)("upgradeWindow", upgradeWindow)(
      "seftyWindow", seftyWindow)("canvasBright", canvasBright)("selectUpgrade", selectUpgrade)(
      "gunSpownPoint", gunSpownPoint)("defaultColor", defaultColor)("selectedColor", selectedColor)(
      "upgradeTimeAndprice", upgradeTimeAndprice)("selectedGunI", selectedGunI)("level", level)(
      "startFrom", startFrom)("MaxBuildQueueSize", MaxBuildQueueSize)(
      "lastUpgradeTimeISec", lastUpgradeTimeISec)("priceGoldSkipButton", priceGoldSkipButton)(
      "startTimer", startTimer)("canClickBuild", canClickBuild);
}

SaveDataC* MechanichBenchSc::channel() const {
  plat::GameObject* main = plat::World::current().findWithTag("MainClass");
  return main ? main->getComponent<SaveDataC>() : nullptr;
}

BuildQueue* MechanichBenchSc::queue() const {
  BenchHub* h = hub();
  return h ? &h->buildQueueOf(startFrom) : nullptr;
}

plat::GameObject* MechanichBenchSc::find(std::string_view name) const {
  return screen_ ? widgets::findChild(*screen_, name) : nullptr;
}

plat::GameObject* MechanichBenchSc::findIn(const plat::Ref<plat::GameObject>& group,
                                           std::string_view name) const {
  return group ? widgets::findChild(*group, name) : nullptr;
}

void MechanichBenchSc::setText(plat::GameObject* o, std::string text) {
  if (!o) return;
  if (auto* t = o->getComponent<plat::Text>()) t->setText(std::move(text));
}

void MechanichBenchSc::setActive(plat::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

UpgradeTimeAndPrice MechanichBenchSc::GetUpgradeTime(std::int32_t forLevel) const {
  return ::GetUpgradeTime(upgradeTimeAndprice, forLevel);
}

std::int32_t MechanichBenchSc::CalculateDamageOfGun(const itemInfo& item) const {
  return std::int32_t(maxDamage / 1100 * float(item.bulletSpeedMs));
}

// ------------------------------------------------------------------------------- open and close

void MechanichBenchSc::InicalizeBench(bool station) {
  // The hub holds both queues, restored from the station records when it starts; the bench takes
  // its station's queue from there.
  if (!runFirstTime) return;
  runFirstTime = false;
  startFrom = station;
}

std::vector<std::string> MechanichBenchSc::SaveAndLoadQueueToString() const {
  BuildQueue* q = queue();
  return q ? q->names() : std::vector<std::string>{};
}

itemInfoComponent* MechanichBenchSc::findSelectedItemInResourcesByNameReturnItemInfo(
    std::string_view name) const {
  BenchHub* h = hub();
  if (!h) return nullptr;
  for (Kind k : {Kind::none, Kind::scope, Kind::mag, Kind::bipod, Kind::bullet})
    for (auto& item : h->catalogueOf(k))
      if (item && item->object().name() == name) return item.get();
  return nullptr;
}

void MechanichBenchSc::showItems(bool station, bool acceptLevel) {
  BenchHub* h = hub();
  if (!h) return;
  fisrtStart = true;
  try {
    destroyCards();
    startFrom = station;
    notBuyedItems.clear();
    h->setVisibleItemsByLevel(startFrom, false, false);
    setActive(canvasBright.get(), true);
    if (!upgradeCheckOnOpen(acceptLevel)) {
      fisrtStart = false;
      return;
    }
    closeDialog();
    if (!screen_) createScreen();
    updateMechanicLevel();
    if (startFrom) {
      iconsLoadAndShow(h->catalogueOf(Kind::none));
    } else {
      showItemsFilter();
    }
    if (itemsList.empty()) {
      for (auto name : {"InfoLabel", "PriceMoney", "PriceGold", "tTimeToBuildItem", "CancleBuildBtn",
                        "BuildPack", "ItemName", "ItemInfo"})
        setActive(findIn(parts_, name), false);
      setActive(levelGroup_.get(), true);
    }
    h->HideBackButton(false, false);
    showUpgradeButton();
  } catch (const std::exception& e) {
    plat::Log::error(std::string("Error ") + e.what());
    plat::DataFolder folder(plat::Application::dataPath());
    plat::appendDeviceLog(folder, e.what());
    for (auto name : {"ItemName", "ItemInfo", "InfoLabel"}) setActive(findIn(parts_, name), false);
  }
  fisrtStart = false;
}

void MechanichBenchSc::createScreen() {
  BenchHub* h = hub();
  if (!benchScreen || !h) throw std::runtime_error("the bench has no screen template");
  plat::GameObject* canvas = h->benchCanvas();
  screen_ = plat::instantiate(*benchScreen, canvas ? &canvas->transform() : nullptr);
  parts_ = find("Parts");
  info_ = find("Info");
  selectMenu_ = find("SelectMenu");
  levelGroup_ = find("Level");
  content_ = find("Content");
  buildWindow_ = find("BuildWindow");
  slectGun = nullptr;
  itemsFilter = nullptr;
  if (plat::GameObject* g = findIn(selectMenu_, "GunDr")) slectGun = g->getComponent<plat::Dropdown>();
  if (plat::GameObject* f = findIn(selectMenu_, "ItemsDr")) itemsFilter = f->getComponent<plat::Dropdown>();
  unlockQueue();
  bindScreen();
  if (itemsFilter) itemsFilter->setValueWithoutNotify(0);
  if (startFrom) {
    setActive(selectMenu_.get(), false);
  } else {
    setActive(info_.get(), false);
    fillGunDropDown();
  }
  setActive(findIn(parts_, "ItemName"), !startFrom);
  setActive(findIn(parts_, "ItemInfo"), !startFrom);
  if (!startFrom) setText(findIn(levelGroup_, "tUpgrade"), "Upgrade parts");
  setActive(buildWindow_.get(), false);
}

void MechanichBenchSc::wire(plat::GameObject* o, std::function<void(MechanichBenchSc&)> action) {
  auto* b = o ? o->getComponent<plat::Button>() : nullptr;
  if (!b) return;
  b->onClick.add([me = plat::Ref<MechanichBenchSc>(this), action = std::move(action)] {
    if (MechanichBenchSc* bench = me.get()) action(*bench);
  });
}

void MechanichBenchSc::bindScreen() {
  plat::Ref<MechanichBenchSc> me(this);
  wire(findIn(parts_, "SetButton"), [](MechanichBenchSc& b) { b.saveGunToPrefeb(); });
  wire(findIn(parts_, "SetButtonGold"), [](MechanichBenchSc& b) { b.saveGunToPrefebGold(); });
  wire(findIn(parts_, "CancleBuildBtn"), [](MechanichBenchSc& b) { b.cancelBuildMainWindow(); });
  wire(findIn(buildWindow_, "Cancle"), [](MechanichBenchSc& b) { b.cancelBuild(); });
  wire(findIn(buildWindow_, "SkipTime"), [](MechanichBenchSc& b) { b.skipBuildTimeSafty(); });
  wire(findIn(buildWindow_, "CloseBuildWindov"), [](MechanichBenchSc& b) { b.CloseBuildWindov(); });
  wire(findIn(levelGroup_, "Upgrade"), [](MechanichBenchSc& b) { b.UpgradeMechanic(); });
  for (int slot = 1; slot <= 3; ++slot)
    wire(find("Queue" + std::to_string(slot)),
         [slot](MechanichBenchSc& b) { b.setCancelWindovOnClickBuildQueueIcon(slot); });
  if (itemsFilter)
    itemsFilter->onValueChanged.add([me](int) {
      if (me) me->showItemsFilter();
    });
  if (slectGun)
    slectGun->onValueChanged.add([me](int option) {
      if (me) me->setCurentSelectedScope(option);
    });
}

void MechanichBenchSc::Quit() {
  // The click guard's routine stops with the station's camera; the next visit starts unguarded.
  canClickBuild = true;
  destroyShownModel();
  closeDialog();
  destroyCards();
  if (screen_) plat::destroy(*screen_);
  screen_.reset();
  closeCountdown();
  if (upgradeChoice_) plat::destroy(*upgradeChoice_);
  upgradeChoice_.reset();
  setActive(canvasBright.get(), false);
  if (BenchHub* h = hub()) h->setVisibleItemsByLevel(startFrom, true, false);
}

// ------------------------------------------------------------------------------- cards

void MechanichBenchSc::destroyCards() {
  for (auto& card : itemsList)
    if (card) plat::destroy(*card);
  itemsList.clear();
}

void MechanichBenchSc::iconsLoadAndShow(std::vector<plat::Ref<itemInfoComponent>> models) {
  destroyCards();
  notBuyedItems.clear();
  std::stable_sort(models.begin(), models.end(), [](const auto& a, const auto& b) {
    return a->info.prchedMechanicLevel < b->info.prchedMechanicLevel;
  });
  BuildQueue* q = queue();
  for (auto& ref : models) {
    if (!ref) continue;
    const itemInfo& info = ref->info;
    if (info.bought || info.prchedMechanicLevel == -1 || info.prchedMechanicLevel > level + 1) continue;
    notBuyedItems.push_back(ref);
  }
  plat::GameObject* row = content_.get();
  if (gunCard && row) {
    float width = 200;
    if (auto* rt = gunCard->getComponent<plat::RectTransform>()) width = rt->sizeDelta().x;
    float pitch = width + kCardGap;
    float count = float(notBuyedItems.size());
    if (auto* rowRect = row->getComponent<plat::RectTransform>())
      rowRect->setSizeDelta(
          {std::max(rowRect->sizeDelta().x, pitch * count + width / 2), rowRect->sizeDelta().y});
    plat::Ref<MechanichBenchSc> me(this);
    for (std::size_t i = 0; i < notBuyedItems.size(); ++i) {
      itemInfoComponent& item = *notBuyedItems[i];
      const itemInfo& info = item.info;
      plat::GameObject& card = plat::instantiate(*gunCard, &row->transform());
      card.setName(std::to_string(i));
      widgets::setLocalPosition(card, {(float(i) - (count - 1) / 2) * pitch, 0, 0});
      if (auto* s = card.getComponent<SalelGunInfo>()) {
        s->itemName = info.name;
        s->itemObjectName = item.object().name();
        s->itemImage = info.image;
        s->priceinMoney = info.price;
        s->priceinGold = info.priceInGold;
        s->itemDescription = info.shortInfo;
        s->prceshed = info.bought;
      }
      if (auto* img = widgets::findChildComponent<plat::Image>(card, "GunImage"))
        img->sprite = itemPicture(info);
      setText(widgets::findChild(card, "GunText"), info.name);
      setText(widgets::findChild(card, "Price"), Formater::moneyFormat(info.price));
      setText(widgets::findChild(card, "Gold"), Formater::moneyFormat(info.priceInGold));
      if (info.price <= 0) {
        setActive(widgets::findChild(card, "Price"), false);
        setActive(widgets::findChild(card, "MoneyImage"), false);
        if (plat::GameObject* g = widgets::findChild(card, "Gold"))
          widgets::setLocalPosition(*g, {14.5f, -86.77596f, 0});
        if (plat::GameObject* g = widgets::findChild(card, "ImageGold"))
          widgets::setLocalPosition(*g, {-39.41001f, -88.15f, 0});
      }
      bool locked = info.prchedMechanicLevel == level + 1;
      setActive(widgets::findChild(card, "LockBackground"), locked);
      setActive(widgets::findChild(card, "Level"), locked);
      if (locked) setText(widgets::findChild(card, "Level"), "LVL " + std::to_string(level + 1));
      setActive(widgets::findChild(card, "Building"), !locked && q && q->contains(item.object().name()));
      if (auto* b = card.getComponent<plat::Button>()) {
        std::int32_t index = std::int32_t(i);
        b->onClick.add([me, index] {
          if (me) me->setGun(index);
        });
      }
      itemsList.emplace_back(&card);
    }
  }
  BenchHub* h = hub();
  if (!startFrom && !itemsList.empty()) {
    setActive(findIn(parts_, "ItemName"), true);
    setActive(findIn(parts_, "ItemInfo"), true);
  }
  plat::GameObject* noParts = row && row->transform().parent()
                                  ? widgets::findChild(row->transform().parent()->object(), "NoParts")
                                  : find("NoParts");
  plat::GameObject* noPartsInfo = row && row->transform().parent()
                                      ? widgets::findChild(row->transform().parent()->object(), "NoPartsInfo")
                                      : find("NoPartsInfo");
  if (itemsList.empty()) {
    destroyShownModel();
    for (auto name : {"InfoLabel", "PriceMoney", "PriceGold", "tTimeToBuildItem", "ItemName", "ItemInfo"})
      setActive(findIn(parts_, name), false);
    setActive(noParts, true);
    setActive(noPartsInfo, h && h->playerLevelNow() > 1 && level < MaxLevel);
    if (startFrom) setText(noParts, "No guns to build");
  } else {
    setActive(noParts, false);
    setActive(noPartsInfo, false);
    setGun(0);
  }
}

itemInfoComponent* MechanichBenchSc::selectedTemplate() const {
  if (selectedGunI < 0 || std::size_t(selectedGunI) >= notBuyedItems.size()) return nullptr;
  return notBuyedItems[std::size_t(selectedGunI)].get();
}

void MechanichBenchSc::setGun(std::int32_t cardIndex) {
  if (cardIndex < 0 || std::size_t(cardIndex) >= notBuyedItems.size()) return;
  selectedGunI = cardIndex;
  for (std::size_t i = 0; i < itemsList.size(); ++i)
    if (itemsList[i])
      if (auto* img = itemsList[i]->getComponent<plat::Image>())
        img->color = std::int32_t(i) == cardIndex ? selectedColor : defaultColor;
  setActive(buildWindow_.get(), false);
  if (!fisrtStart)
    if (BenchHub* h = hub()) h->PlayPressButtonAudio();
  if (itemInfoComponent* item = selectedTemplate()) SpownGunt(*item);
}

void MechanichBenchSc::destroyShownModel() {
  if (shownModel_) plat::destroy(*shownModel_);
  shownModel_.reset();
}

void MechanichBenchSc::SpownGunt(itemInfoComponent& item) {
  destroyShownModel();
  if (gunSpownPoint) {
    plat::GameObject& model = plat::instantiate(item.object(), &gunSpownPoint->transform());
    shownModel_ = model;
    if (auto* shown = model.getComponent<itemInfoComponent>())
      shown->info.startBuildT = item.info.startBuildT;
    const itemInfo& info = item.info;
    plat::Vec3 zero{};
    if (!(info.scaleOptinal == zero)) model.transform().setLocalScale(info.scaleOptinal);
    if (!(info.rotationOptinal == zero)) model.transform().setLocalEulerAngles(info.rotationOptinal);
    if (!(info.positionOptinal == zero)) model.transform().setLocalPosition(info.positionOptinal);
  }
  printInfoOfGun();
}

void MechanichBenchSc::printInfoOfGun() {
  itemInfoComponent* item = selectedTemplate();
  if (!item || !screen_) return;
  const itemInfo& info = item->info;
  setText(findIn(info_, "Name"), info.name);
  if (!startFrom) {
    setText(findIn(parts_, "ItemName"), info.name);
    setText(findIn(parts_, "ItemInfo"), info.shortInfo);
  }
  std::int32_t damage = CalculateDamageOfGun(info);
  setStat(findIn(info_, "DamageDataTe"), fmt::format("{}/{}", damage, 4000), float(damage) / maxDamage);
  setStat(findIn(info_, "ReloadSDataT"), trimmedNumber(info.reloadSpeed) + "s/6s",
          info.reloadSpeed / maxReloadSpeed);
  setStat(findIn(info_, "RecoilControlT"), std::to_string(info.getInverseRicoil()), float(info.recoil) / 45);
  setStat(findIn(info_, "RangeDataText"), fmt::format("{}ft/6561ft", info.range),
          float(info.range) / maxRange);
  setStat(findIn(info_, "StabilityDataText"), fmt::format("{}%/100%", info.stability),
          float(info.stability) / maxStability);

  plat::GameObject* priceMoney = findIn(parts_, "PriceMoney");
  plat::GameObject* setButton = findIn(parts_, "SetButton");
  setText(priceMoney, Formater::moneyFormat(info.price));
  setActive(priceMoney, info.price > 0);
  setActive(setButton, info.price > 0);
  setText(findIn(parts_, "PriceGold"), Formater::moneyFormat(info.priceInGold));
  setText(findIn(parts_, "tTimeToBuildItem"), durationText(info.timeToBuildInSec));
  setActive(findIn(parts_, "tTimeToBuildItem"), true);
  bool lockedByLevel = info.prchedMechanicLevel >= level + 1;
  for (auto name : {"SetButton", "SetButtonGold"})
    if (plat::GameObject* b = findIn(parts_, name))
      if (auto* d = b->getComponent<ButtonDisableColor>()) d->enable(!lockedByLevel);
  BuildQueue* q = queue();
  bool queued = q && q->contains(item->object().name());
  setActive(findIn(parts_, "BuildPack"), !queued);
  setActive(findIn(parts_, "CancleBuildBtn"), queued);
  if (buildingItem.get() == item) {
    plat::TimePoint now = plat::WallClock::now();
    setText(findIn(buildWindow_, "tTimeToBuildItem"),
            timeToBuildText +
                durationText(buildTiming::remainingSeconds(info.startBuild, info.timeToBuildInSec, now)));
  } else if (!queued) {
    setActive(findIn(parts_, "BuildPack"), true);
  }
}

void MechanichBenchSc::showBuildingOnCard(const std::string& objectName, bool show) {
  for (auto& card : itemsList) {
    if (!card) continue;
    auto* s = card->getComponent<SalelGunInfo>();
    if (s && s->itemObjectName == objectName) setActive(widgets::findChild(*card, "Building"), show);
  }
}

// ------------------------------------------------------------------------------- parts filter

void MechanichBenchSc::fillGunDropDown() {
  BenchHub* h = hub();
  gunList.clear();
  if (!h || !slectGun) return;
  std::vector<plat::Dropdown::Option> options;
  int preselect = 0;
  for (auto& rifle : h->catalogueOf(Kind::none)) {
    if (!rifle || !rifle->info.bought) continue;
    if (rifle.get() == h->selectedRifle()) preselect = int(gunList.size());
    gunList.push_back(rifle);
    options.push_back({rifle->info.name, rifle->info.image});
  }
  slectGun->clearOptions();
  slectGun->addOptions(std::move(options));
  slectGun->setValueWithoutNotify(preselect);
}

void MechanichBenchSc::setCurentSelectedScope(int) { showItemsFilter(); }

void MechanichBenchSc::showItemsFilter() {
  BenchHub* h = hub();
  if (!h) return;
  destroyShownModel();
  setActive(buildWindow_.get(), false);
  avalebleItems.clear();
  int filter = itemsFilter ? itemsFilter->value() : 0;
  std::vector<Kind> kinds;
  switch (filter) {
    case 1:
      kinds = {Kind::scope};
      break;
    case 2:
      kinds = {Kind::bullet};
      break;
    case 3:
      kinds = {Kind::mag};
      break;
    case 4:
      kinds = {Kind::bipod};
      break;
    default:
      kinds = {Kind::scope, Kind::bullet, Kind::mag, Kind::bipod};
  }
  const itemInfoComponent* rifle = nullptr;
  if (slectGun && slectGun->value() >= 0 && std::size_t(slectGun->value()) < gunList.size())
    rifle = gunList[std::size_t(slectGun->value())].get();
  if (!gunList.empty())
    for (Kind k : kinds)
      for (auto& item : h->catalogueOf(k)) {
        if (!item) continue;
        bool fitsAll = item->info.findItemInMagCopatibleLIst(nullptr, sameInfo::magCopatible::all);
        if (fitsAll || (rifle && itemsFit(item->info, rifle->info))) avalebleItems.push_back(item);
      }
  iconsLoadAndShow(avalebleItems);
  if (!fisrtStart) h->PlayPressButtonAudio();
}

// ------------------------------------------------------------------------------- queue slots

void MechanichBenchSc::unlockQueue() {
  MaxBuildQueueSize = 1;
  if (level >= 3) {
    if (plat::GameObject* q = find("Queue2")) setActive(widgets::findChild(*q, "Lock"), false);
    MaxBuildQueueSize = 2;
  }
  if (level >= 6) {
    if (plat::GameObject* q = find("Queue3")) setActive(widgets::findChild(*q, "Lock"), false);
    MaxBuildQueueSize = 3;
  }
  loadIconsToBuildQueue();
}

void MechanichBenchSc::loadIconsToBuildQueue() {
  for (int slot = 1; slot <= 3; ++slot)
    if (plat::GameObject* q = find("Queue" + std::to_string(slot)))
      setActive(widgets::findChild(*q, "ItemPack"), false);
  BuildQueue* q = queue();
  if (!q) return;
  plat::TimePoint now = plat::WallClock::now();
  SaveDataC* ch = channel();
  // Finished rows are recorded and leave; the rest get their (planned) starts and their slots.
  auto finished = buildRecords::completeFinishedBuilds(ch, *q, startFrom, now);
  auto planned = q->plan(now);
  if (ch) buildRecords::sendStartChanges(*ch, startFrom, planned);
  buildingItem = q->first();
  for (std::size_t i = 0; i < q->size() && i < 3; ++i)
    if (itemInfoComponent* item = q->at(i)) showItemInGuiBuildQueue(*item, int(i) + 1);
  if (!finished.empty())
    if (BenchHub* h = hub()) h->buildQueueChanged(startFrom);
}

void MechanichBenchSc::showItemInGuiBuildQueue(itemInfoComponent& item, int slot) {
  plat::GameObject* q = find("Queue" + std::to_string(slot));
  if (!q) return;
  setActive(widgets::findChild(*q, "ItemPack"), true);
  if (auto* img = widgets::findChildComponent<plat::Image>(*q, "Item")) img->sprite = itemPicture(item.info);
  setText(widgets::findChild(*q, "TiemText"), durationText(item.info.timeToBuildInSec));
}

// ------------------------------------------------------------------------------- building

plat::Routine MechanichBenchSc::clickGuard() {
  co_await plat::waitRealSeconds(0.5f);
  canClickBuild = true;
}

plat::Routine MechanichBenchSc::errorFor(plat::Ref<plat::GameObject> label, float seconds) {
  co_await plat::waitRealSeconds(seconds);
  if (label) {
    if (auto* t = label->getComponent<plat::Text>()) t->setText("");
    label->setActive(false);
  }
}

void MechanichBenchSc::showError(plat::GameObject* label, std::string_view text) {
  if (!label) return;
  label->setActive(true);
  setText(label, std::string(text));
  startRoutine(errorFor(label, 0.8f));
}

void MechanichBenchSc::build(bool gold) {
  if (!canClickBuild) return;
  canClickBuild = false;
  startRoutine(clickGuard());
  BenchHub* h = hub();
  itemInfoComponent* item = selectedTemplate();
  BuildQueue* q = queue();
  plat::GameObject* label = findIn(parts_, "InfoLabel");
  if (!h || !q || !item) {
    showError(label, kQueueFull);
    return;
  }
  const itemInfo& info = item->info;
  // Every refusal is decided before anything is charged.
  if (q->size() >= std::size_t(MaxBuildQueueSize) || q->contains(item->object().name())) {
    showError(label, kQueueFull);
    return;
  }
  if (info.prchedMechanicLevel > level || info.prchedMechanicLevel == -1) return;  // the buttons are greyed
  std::int32_t& purse = gold ? h->walletGold() : h->walletMoney();
  std::int32_t price = gold ? info.priceInGold : info.price;
  if ((!gold && info.price <= 0) || purse < price) {
    showError(label, gold ? kNoGold : kNoMoney);
    return;
  }
  h->PlayCoinsSound();
  h->PlayPressButtonAudio();
  purse -= price;
  q->add(*item, std::size_t(MaxBuildQueueSize));
  loadIconsToBuildQueue();
  setItemToBuild(*item);
  showBuildingOnCard(item->object().name(), true);
  showUpgradeButton();
  guide("SetButton");
  SavePartsToQueueAndDB(gold, *item);
  h->buildQueueChanged(startFrom);
  printInfoOfGun();
}

void MechanichBenchSc::setItemToBuild(itemInfoComponent& item) {
  BenchHub* h = hub();
  h->UpdateMoney();
  if (!h->hubSettings().notifications) {
    double seconds = item.info.timeToBuildInSec;
    if (item.info.startBuild != kMinDateTime)
      seconds =
          std::max(0.0, seconds - buildTiming::elapsedSeconds(item.info.startBuild, plat::WallClock::now()));
    remind(seconds, "Item build finished!", "Item " + item.info.name + " build finished!");
  }
  for (auto name : {"SetButton", "SetButtonGold"})
    if (plat::GameObject* b = findIn(parts_, name))
      if (auto* d = b->getComponent<ButtonDisableColor>()) d->enable(false);
  setActive(findIn(parts_, "BuildPack"), false);
}

void MechanichBenchSc::SavePartsToQueueAndDB(bool bought, itemInfoComponent& item) {
  SaveDataC* ch = channel();
  if (!ch) return;
  const std::string& name = item.object().name();
  if (startFrom) {
    ch->uDat.AddGun(ownedItemNames(item.info, name), false, false);
    ch->mechanicStation.AddGunToQueue(item.info, name, bought, ch->uDat.GetGunId(name));
    ch->SaveData(T::AddGunQueue);
  } else {
    ch->uDat.AddPart(ownedItemNames(item.info, name), false);
    ch->partsStation.AddPartToQueue(item.info, name, bought, ch->uDat.GetPartsId(name));
    ch->SaveData(T::AddPartsQueue);
  }
}

void MechanichBenchSc::remind(double seconds, const std::string& title, const std::string& text) {
  if (BenchHub* h = hub()) h->scheduleWorkshopReminder(seconds, title, text);
}

void MechanichBenchSc::rescheduleReminders() {
  if (BenchHub* h = hub()) h->rescheduleWorkshopReminders();
}

// ------------------------------------------------------------------------------- every frame

void MechanichBenchSc::update() {
  BenchHub* h = hub();
  if (!h || !screen_) {
    if (h && upgradeCountdown_) upgradeEveryFrame();
    return;
  }
  BuildQueue* q = queue();
  itemInfoComponent* building = buildingItem.get();
  if (building && q && q->first() == building && building->info.startBuild != kMinDateTime) {
    plat::TimePoint now = plat::WallClock::now();
    const itemInfo& info = building->info;
    if (!BuildQueue::finishedAt(info, now)) {
      std::int64_t remaining = buildTiming::remainingSeconds(info.startBuild, info.timeToBuildInSec, now);
      if (plat::GameObject* slot = find("Queue1"))
        setText(widgets::findChild(*slot, "TiemText"), durationText(remaining));
      setText(findIn(buildWindow_, "MoneyGoldBuild"), Formater::moneyFormat(skipTimeGoldCost()));
      if (buildWindow_ && buildWindow_->activeSelf() && itmToCancel) {
        std::int64_t shown = remaining;
        int at = q->indexOf(itmToCancel->object().name());
        for (int i = 1; i <= at; ++i)
          if (itemInfoComponent* w = q->at(std::size_t(i))) shown += w->info.timeToBuildInSec;
        setText(findIn(buildWindow_, "tTimeToBuildItem"),
                timeToBuildText + TimeFormat::calculateTimeToStr(shown, true));
      }
      return;
    }
    buildFinishedNow();
    return;
  }
  upgradeEveryFrame();
}

void MechanichBenchSc::buildFinishedNow() {
  BenchHub* h = hub();
  BuildQueue* q = queue();
  if (!h || !q) return;
  buildRecords::completeFinishedBuilds(channel(), *q, startFrom, plat::WallClock::now());
  buildingItem = q->first();
  h->buildQueueChanged(startFrom);
  showItems(startFrom, true);
  if (itemsList.empty()) setActive(levelGroup_.get(), true);
  guide("SkipTime");
  closeDialog();
  rescheduleReminders();
}

// ------------------------------------------------------------------------------- build window

void MechanichBenchSc::setCancelWindovOnClickBuildQueueIcon(int slot) {
  guide("Queue1");
  BuildQueue* q = queue();
  if (!q || slot < 1 || std::size_t(slot) > q->size()) return;
  itemInfoComponent* item = q->at(std::size_t(slot - 1));
  if (!item || !buildWindow_) return;
  itmToCancel = item;
  buildWindow_->setActive(true);
  setText(findIn(buildWindow_, "ItemNameT"), item->info.name);
  std::string gunName;
  if (!item->info.magCopatible.empty())
    for (auto& rifle : gunList)
      if (rifle && !rifle->info.magCopatible.empty() &&
          rifle->info.magCopatible.front() == item->info.magCopatible.front()) {
        gunName = rifle->info.name;
        break;
      }
  setText(findIn(buildWindow_, "GunNameT"), gunName);
  setActive(findIn(buildWindow_, "SkipTime"), slot == 1);
  std::int64_t shown = 0;
  plat::TimePoint now = plat::WallClock::now();
  if (itemInfoComponent* first = q->first())
    shown = buildTiming::remainingSeconds(first->info.startBuild, first->info.timeToBuildInSec, now);
  for (int i = 1; i < slot; ++i)
    if (itemInfoComponent* w = q->at(std::size_t(i))) shown += w->info.timeToBuildInSec;
  setText(findIn(buildWindow_, "tTimeToBuildItem"),
          timeToBuildText + TimeFormat::calculateTimeToStr(shown, true));
  setText(findIn(buildWindow_, "MoneyGoldBuild"), Formater::moneyFormat(skipTimeGoldCost()));
}

void MechanichBenchSc::CloseBuildWindov() {
  setActive(buildWindow_.get(), false);
  if (BenchHub* h = hub()) h->ShowPrevGuideItem("", true, false);
}

// ------------------------------------------------------------------------------- confirmations

void MechanichBenchSc::closeDialog() {
  if (dialog_) plat::destroy(*dialog_);
  dialog_.reset();
}

plat::GameObject* MechanichBenchSc::openConfirm(std::string title) {
  closeDialog();
  BenchHub* h = hub();
  if (!seftyWindow || !h) return nullptr;
  plat::GameObject* canvas = h->benchCanvas();
  plat::GameObject& d = plat::instantiate(*seftyWindow, canvas ? &canvas->transform() : nullptr);
  dialog_ = d;
  if (auto* c = d.getComponent<CancelScript>()) c->setTitle(std::move(title));
  h->HideBackButton(true, false);
  return &d;
}

void MechanichBenchSc::cancelBuild() { askCancelBuild(false); }

void MechanichBenchSc::cancelBuildMainWindow() { askCancelBuild(true); }

// The cancel question of a build, from the build window (fromMainWindow false) or from the queue
// row on the bench's main screen; no gives the back control back.
void MechanichBenchSc::askCancelBuild(bool fromMainWindow) {
  plat::Ref<MechanichBenchSc> me(this);
  if (plat::GameObject* d = openConfirm("Cancel build item?"))
    if (auto* c = d->getComponent<CancelScript>())
      c->SetWarningMessage(
          "Cancel build item?",
          [me, fromMainWindow] {
            if (me) me->CancelBuildYse(fromMainWindow);
          },
          [me] {
            if (me)
              if (BenchHub* h = me->hub()) h->HideBackButton(false, false);
          });
}

void MechanichBenchSc::ReturnMoney(itemInfoComponent& item) {
  BenchHub* h = hub();
  SaveDataC* ch = channel();
  if (!h || !ch) return;
  const std::string& name = item.object().name();
  std::optional<bool> paidGold;
  if (startFrom) {
    if (MechanicQueue* row = ch->mechanicStation.FindRowInQueue(name)) paidGold = row->boughtType;
  } else if (PartsQueue* row = ch->partsStation.FindRowInQueue(name)) {
    paidGold = row->boughtType;
  }
  if (!paidGold) return;
  if (*paidGold)
    h->walletGold() += item.info.priceInGold;
  else
    h->walletMoney() += item.info.price;
  h->UpdateMoney();
}

void MechanichBenchSc::removeFromQueue(itemInfoComponent& item, bool finished) {
  BuildQueue* q = queue();
  if (!q) return;
  int at = q->indexOf(item.object().name());
  if (at < 0) return;
  auto changes = q->remove(std::size_t(at), plat::WallClock::now(), finished);
  if (SaveDataC* ch = channel()) buildRecords::sendStartChanges(*ch, startFrom, changes);
  buildingItem = q->first();
  loadIconsToBuildQueue();
  if (BenchHub* h = hub()) h->buildQueueChanged(startFrom);
}

void MechanichBenchSc::CancelBuildYse(bool fromMainWindow) {
  dialog_.reset();  // the dialog closes itself
  setActive(buildWindow_.get(), false);
  BenchHub* h = hub();
  if (h) h->HideBackButton(false, false);
  itemInfoComponent* item = fromMainWindow ? selectedTemplate() : itmToCancel.get();
  if (fromMainWindow && shownModel_)
    item = findSelectedItemInResourcesByNameReturnItemInfo(Formater::RemoveBrackes(shownModel_->name()));
  BuildQueue* q = queue();
  if (item && q && q->contains(item->object().name())) {
    ReturnMoney(*item);
    item->info.startBuild = kMinDateTime;
    item->info.startBuildT.clear();
    showBuildingOnCard(item->object().name(), false);
    std::string name = item->object().name();
    removeFromQueue(*item, false);
    if (SaveDataC* ch = channel()) {
      if (startFrom) {
        ch->DeleteData(T::DropMechanicQueueAndGun, name);
        ch->uDat.FindAndRemoveRemoveRowFromGun(name);
      } else {
        ch->DeleteData(T::DropPartsQueueAndParts, name);
        ch->uDat.FindAndRemoveRemoveRowFromParts(name);
      }
    }
  }
  showUpgradeButton();
  printInfoOfGun();
  rescheduleReminders();
  if (shownModel_ && selectedTemplate() && !(q && q->contains(selectedTemplate()->object().name())))
    setActive(findIn(parts_, "BuildPack"), true);
  if (h) h->ShowPrevGuideItem("", true, true);
}

// ------------------------------------------------------------------------------- skipping

std::int32_t MechanichBenchSc::skipTimeGoldCost() {
  timerUpdateSkipButtonText = plat::Time::time();
  itemInfoComponent* item = buildingItem.get();
  if (!item || item->info.startBuild == kMinDateTime) return 100;
  const itemInfo& info = item->info;
  std::int32_t P = info.price, T = info.timeToBuildInSec;
  auto whole =
      std::chrono::duration_cast<std::chrono::seconds>(plat::WallClock::now() - info.startBuild).count();
  std::int64_t m = whole / 60;
  std::int32_t D = T >= 300 ? T / 300 : 1;
  std::int64_t step = (P / 10) / D;
  return std::int32_t(P / 10 - ((m + 1) / 5) * step);
}

void MechanichBenchSc::skipBuildTimeSafty() {
  BenchHub* h = hub();
  if (!h) return;
  if (selectedTemplate() && h->walletGold() >= skipTimeGoldCost()) {
    plat::Ref<MechanichBenchSc> me(this);
    std::string title = "Are you sure you want to skip time to build?";
    if (plat::GameObject* d = openConfirm(title))
      if (auto* c = d->getComponent<CancelScript>()) {
        c->SetWarningMessage(
            title,
            [me] {
              if (me) me->SkipBuildTimeYes();
            },
            [me] {
              if (me)
                if (BenchHub* hb = me->hub()) hb->HideBackButton(false, false);
            });
        c->setColor({0.8490566f, 0.8490566f, 0.8490566f, 1});
      }
    guide("SkipTime");
  } else {
    showError(findIn(buildWindow_, "InfoLabel"), kNoGold);
  }
}

void MechanichBenchSc::SkipBuildTimeYes() {
  dialog_.reset();
  BenchHub* h = hub();
  BuildQueue* q = queue();
  itemInfoComponent* item = itmToCancel.get();
  if (!h || !q || !selectedTemplate() || !item || !q->contains(item->object().name())) return;
  std::int32_t cost = skipTimeGoldCost();
  if (h->walletGold() < cost) return;
  h->walletGold() -= cost;
  buildRecords::markTemplateBuilt(*item);
  showBuildingOnCard(item->object().name(), false);
  removeFromQueue(*item, false);
  destroyShownModel();
  showItems(startFrom, true);
  h->HideBackButton(false, false);
  h->UpdateMoney();
  showUpgradeButton();
  if (SaveDataC* ch = channel()) buildRecords::SetItemBuildedAndDropQueue(*ch, *item);
  rescheduleReminders();
  h->SaveGuideInfo(false);
}

// ------------------------------------------------------------------------------- driver

bool MechanichBenchSc::invoke(std::string_view method, std::string_view) {
  if (method == "saveGunToPrefeb")
    saveGunToPrefeb();
  else if (method == "saveGunToPrefebGold")
    saveGunToPrefebGold();
  else if (method == "Quit")
    Quit();
  else
    return false;
  return true;
}

void registerWorkshopBenchComponents(plat::ComponentRegistry& registry) {
  registry.add<MechanichBenchSc>();
  registry.add<SalelGunInfo>();
  registry.add<BenchPurchedItemsSc>();
}
