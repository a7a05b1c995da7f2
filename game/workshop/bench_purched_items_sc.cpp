/*
 * Runs the bench where the player picks a bought rifle and fits it with a scope, magazine, bullets
 * and bipod. Opening builds the screen and one card per bought rifle, then mounts a copy of the
 * chosen rifle on gunSpownPoint. The drop-downs change selection indexes and the parts on that
 * copy; the catalogue rifle is written only when the player changes rifle, presses the select
 * button or quits. The indexes refer to the offer lists made for the shown rifle, so lists and
 * indexes have to change together. Dragging turns the spawn point, not the rifle copy.
 */
#include "game/workshop/bench_purched_items_sc.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "game/mission/scope.h"
#include "game/profile/channel/save_data_c.h"
#include "game/ui/guide_hook.h"
#include "game/ui/widget_tree.h"
#include "game/workshop/mag_info.h"
#include "game/workshop/owned_item_names.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/device_log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

using T = TransportData::dataTrasport;
using Kind = itemInfo::partsType;
using Items = std::vector<plat::Ref<itemInfoComponent>>;

namespace {

// Added to the card width to give the distance between the centres of neighbouring cards.
constexpr float kCardGap = 10;

// Accepts null, so the result of a failed name lookup can be passed straight in and the text is
// simply not written.
void setText(plat::GameObject* o, std::string text) {
  if (!o) return;
  if (auto* t = o->getComponent<plat::Text>()) t->setText(std::move(text));
}

// The bar is looked up from the text's parent under the name LoadSlider, so label and bar must
// share a group in the template. Both an Image fill and a Slider are supported, and whichever is
// present gets the fraction.
void setStat(plat::GameObject* text, std::string value, float fraction) {
  if (!text) return;
  setText(text, std::move(value));
  plat::Transform* group = text->transform().parent();
  if (!group) return;
  if (plat::Transform* bar = group->find("LoadSlider")) {
    if (auto* img = bar->object().getComponent<plat::Image>()) img->setFillAmount(fraction);
    if (auto* s = bar->object().getComponent<plat::Slider>()) s->setValue(fraction);
  }
}

// Drops trailing zeros after rounding: 1.5 with two decimals becomes "1.50" and then "1.5", while
// 2 becomes "2.00", "2." and then "2". The test for a point keeps whole numbers intact when
// decimals is 0, so "10" does not become "1".
std::string trimmed(float v, int decimals) {
  std::string s = fmt::format("{:.{}f}", v, decimals);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// Looser than itemsFit: a part whose compatibility list has the magCopatible::all entry is
// accepted for any rifle. Scopes, bullets and bipods use this rule, magazines do not.
bool fitsOrAll(const itemInfo& part, const itemInfo& rifle) {
  return itemsFit(part, rifle) || part.findItemInMagCopatibleLIst(nullptr, sameInfo::magCopatible::all);
}

// A null item gives -1 even if the list holds an empty reference, so a rifle with no part fitted
// never matches an entry by accident.
int indexOf(const Items& list, const itemInfoComponent* item) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (item && list[i].get() == item) return int(i);
  return -1;
}

}  // namespace

// The spawned copies, the offer lists and the cards are left out because they are built at run
// time.
void BenchPurchedItemsSc::visitFields(plat::FieldVisitor& v) {
  v("screenTemplate", screenTemplate)("gunCard", gunCard)("itemsOnBench", itemsOnBench)(
      "gunSpownPoint", gunSpownPoint)("brightCanvas", brightCanvas)("defaultColor", defaultColor)(
      "selectedColor", selectedColor)("NoneIcon", NoneIcon)("SelectGunButtonNormalColor",
                                                            SelectGunButtonNormalColor)(
      "SelectGunButtonPressedlColor", SelectGunButtonPressedlColor)("selectedGunI", selectedGunI)(
      "selectedScopeI", selectedScopeI)("selectedMagI", selectedMagI)("selectedBulletI", selectedBulletI)(
      "selectedBipodI", selectedBipodI);
}

// Looked up anew on each call; the saving code skips its record update when this returns null.
SaveDataC* BenchPurchedItemsSc::channel() const {
  plat::GameObject* main = plat::World::current().findWithTag("MainClass");
  return main ? main->getComponent<SaveDataC>() : nullptr;
}

// Returns null while no screen exists, which turns the label and button updates into no-ops before
// opening and after Quit.
plat::GameObject* BenchPurchedItemsSc::find(std::string_view name) const {
  return screen_ ? widgets::findChild(*screen_, name) : nullptr;
}

plat::Dropdown* BenchPurchedItemsSc::drop(std::string_view name) const {
  plat::GameObject* o = find(name);
  return o ? o->getComponent<plat::Dropdown>() : nullptr;
}

// Returns the catalogue's rifle, not the copy on the bench, so writes through it outlast the copy.
// An index outside boughtItems, as when no rifle is bought, gives null.
itemInfoComponent* BenchPurchedItemsSc::shownRifle() const {
  if (selectedGunI < 0 || std::size_t(selectedGunI) >= boughtItems.size()) return nullptr;
  return boughtItems[std::size_t(selectedGunI)].get();
}

// Damage grows in proportion to the bullet's speed, and the cast cuts off the fraction. An index
// outside the list falls back to the first bullet; an empty list gives 0.
std::int32_t BenchPurchedItemsSc::CalculateDamageOfGun() const {
  if (avalebleBullets.empty()) return 0;
  const itemInfoComponent* b = std::size_t(selectedBulletI) < avalebleBullets.size() && selectedBulletI >= 0
                                   ? avalebleBullets[std::size_t(selectedBulletI)].get()
                                   : avalebleBullets.front().get();
  return b ? std::int32_t(maxDamage / 1100 * float(b->info.bulletSpeedMs)) : 0;
}

// ------------------------------------------------------------------------------- offering rules

Items BenchPurchedItemsSc::offeredScopes(const itemInfo& rifle, BenchHub& hub) {
  Items out;
  for (auto& s : hub.catalogueOf(Kind::scope))
    if (s && s->info.bought && fitsOrAll(s->info, rifle)) out.push_back(s);
  return out;
}

// Basic magazines are offered without being bought, and the fit must be exact. A rifle with an
// integrated magazine gets an empty list, which later keeps the magazine handlers from mounting
// anything.
Items BenchPurchedItemsSc::offeredMags(const itemInfo& rifle, BenchHub& hub) {
  Items out;
  if (rifle.magIntegrated) return out;
  for (auto& m : hub.catalogueOf(Kind::mag))
    if (m && (m->info.bought || m->info.basicItem) && itemsFit(m->info, rifle)) out.push_back(m);
  return out;
}

Items BenchPurchedItemsSc::offeredBullets(const itemInfo& rifle, BenchHub& hub) {
  Items out;
  for (auto& b : hub.catalogueOf(Kind::bullet))
    if (b && b->info.bought && fitsOrAll(b->info, rifle)) out.push_back(b);
  return out;
}

// A rifle with its own default bipod gets no offers, so nothing can be mounted over the built-in
// one.
Items BenchPurchedItemsSc::offeredBipods(const itemInfo& rifle, BenchHub& hub) {
  Items out;
  if (rifle.BipodDefaultOnGun()) return out;
  for (auto& b : hub.catalogueOf(Kind::bipod))
    if (b && b->info.bought && fitsOrAll(b->info, rifle)) out.push_back(b);
  return out;
}

// ------------------------------------------------------------------------------- open and close

void BenchPurchedItemsSc::showItems() {
  BenchHub* h = hub();
  if (!h) return;
  // Stays true for the whole opening, which silences the fitting sound, including the one
  // saveGunToPrefeb would play for the automatic selection below.
  firstOpen = true;
  RifleViewHook::setCurrent(this, this);
  try {
    // Reopening without Quit leaves the earlier cards in place, so they are destroyed here before
    // new ones are made.
    for (auto& c : itemsList)
      if (c) plat::destroy(*c);
    itemsList.clear();
    boughtItems.clear();
    if (brightCanvas) brightCanvas->setActive(true);
    for (auto& o : itemsOnBench)
      if (o) o->setActive(false);
    // The screen and its handlers are made once and kept until Quit. Adding the handlers on each
    // opening would make one click run them several times.
    if (!screen_ && screenTemplate) {
      plat::GameObject* canvas = h->benchCanvas();
      screen_ = plat::instantiate(*screenTemplate, canvas ? &canvas->transform() : nullptr);
      plat::Ref<BenchPurchedItemsSc> me(this);
      if (plat::GameObject* set = find("SetButton"))
        if (auto* b = set->getComponent<plat::Button>())
          b->onClick.add([me] {
            if (me) me->saveGunToPrefeb();
          });
      // Each drop-down handler is followed by a button refresh, since a new scope or bullet choice
      // can change whether the rifle may be selected. The captured reference is tested before use.
      auto bind = [&](std::string_view name, void (BenchPurchedItemsSc::*handler)(int)) {
        if (plat::Dropdown* d = drop(name))
          d->onValueChanged.add([me, handler](int option) {
            if (BenchPurchedItemsSc* bench = me.get()) {
              (bench->*handler)(option);
              bench->SetSelectGunButton();
            }
          });
      };
      bind("ScopeDr", &BenchPurchedItemsSc::setCurentSelectedScope);
      bind("magDr", &BenchPurchedItemsSc::setCurentSelectedMag);
      bind("bipodDr", &BenchPurchedItemsSc::setCurentSelectedBipod);
      bind("BulletDr", &BenchPurchedItemsSc::setCurentSelectedBullet);
    }
    // Asking for Kind::none yields the rifles. The order of boughtItems fixes the card order, and
    // selectedGunI indexes this list.
    for (auto& rifle : h->catalogueOf(Kind::none))
      if (rifle && rifle->info.bought) boughtItems.push_back(rifle);
    plat::GameObject* row = find("Content");
    if (gunCard && row) {
      float width = 200;
      if (auto* rt = gunCard->getComponent<plat::RectTransform>()) width = rt->sizeDelta().x;
      float pitch = width + kCardGap, count = float(boughtItems.size());
      plat::Ref<BenchPurchedItemsSc> me(this);
      for (std::size_t i = 0; i < boughtItems.size(); ++i) {
        plat::GameObject& card = plat::instantiate(*gunCard, &row->transform());
        card.setName(std::to_string(i));
        // Centres the row on 0. With a width of 200 the pitch is 210, so three cards sit at -210,
        // 0 and 210, and four at -315, -105, 105 and 315.
        widgets::setLocalPosition(card, {(float(i) - (count - 1) / 2) * pitch, 0, 0});
        const itemInfo& info = boughtItems[i]->info;
        if (auto* img = widgets::findChildComponent<plat::Image>(card, "GunImage"))
          img->sprite = itemPicture(info);
        setText(widgets::findChild(card, "GunText"), info.name);
        if (plat::GameObject* t = widgets::findChild(card, "GunText"))
          widgets::setLocalPosition(*t, {0, -70, 0});
        // The rifles in this row are already bought, so the price parts of the card are hidden.
        for (auto name : {"Price", "Gold", "MoneyImage", "ImageGold"})
          if (plat::GameObject* o = widgets::findChild(card, name)) o->setActive(false);
        if (auto* b = card.getComponent<plat::Button>()) {
          // Captured by value, so each card keeps its own position in boughtItems after the loop
          // has moved on.
          std::int32_t index = std::int32_t(i);
          b->onClick.add([me, index] {
            if (me) me->setGun(index);
          });
        }
        itemsList.emplace_back(&card);
      }
    }
    itemInfoComponent* selected = h->selectedRifle();
    int at = indexOf(boughtItems, selected);
    // With no selected rifle, or one that is not among the bought ones, the first card is shown.
    // If nothing is bought, index 0 is out of range and shownRifle returns null, so no rifle is
    // spawned.
    selectedGunI = at >= 0 ? at : 0;
    if (itemInfoComponent* rifle = shownRifle()) {
      SpownGunt(*rifle);
      ShowSelectedGun();
      // When the hub has no rifle selected, the first one is selected at once, provided it has a
      // scope and a bullet to go with it.
      if (!selected) saveGunToPrefeb();
    }
  } catch (const std::exception& e) {
    plat::Log::error(std::string(e.what()) + " Line " + std::to_string(__LINE__));
    plat::DataFolder folder(plat::Application::dataPath());
    plat::appendDeviceLog(folder, std::string(e.what()) + " Line " + std::to_string(__LINE__));
  }
  // Placed after the catch block so that a failed opening also clears the flag; otherwise later
  // part changes would stay silent.
  firstOpen = false;
}

void BenchPurchedItemsSc::Quit() {
  if (brightCanvas) brightCanvas->setActive(false);
  for (auto& o : itemsOnBench)
    if (o) o->setActive(true);
  // Writes the last choices to the catalogue rifle. It reads the indexes and offer lists, not the
  // spawned objects, which are torn down next.
  saveItemsToGun();
  if (selectedGun) plat::destroy(*selectedGun);
  selectedGun.reset();
  scopeOnGun.reset();
  mag.reset();
  bipod.reset();
  // The references are only dropped here: the cards were made under the screen's Content row and
  // go with the screen.
  itemsList.clear();
  if (screen_) plat::destroy(*screen_);
  // With the reference empty, the next showItems makes a new screen and binds its handlers again.
  screen_.reset();
}

// ------------------------------------------------------------------------------- the shown rifle

void BenchPurchedItemsSc::tintCards() {
  for (std::size_t i = 0; i < itemsList.size(); ++i)
    if (itemsList[i])
      if (auto* img = itemsList[i]->getComponent<plat::Image>())
        img->color = std::int32_t(i) == selectedGunI ? selectedColor : defaultColor;
}

// Replaces the model and refills the drop-downs but mounts no parts; ShowSelectedGun has to follow
// for that. The part references are just reset because the parts were mounted under points of the
// old model.
void BenchPurchedItemsSc::SpownGunt(itemInfoComponent& rifle) {
  // Keeps the part handlers from printing figures while the rifle is half set up; the flag is set
  // again at the end.
  saveAndPrintInfo = false;
  if (selectedGun) plat::destroy(*selectedGun);
  selectedGun.reset();
  scopeOnGun.reset();
  mag.reset();
  bipod.reset();
  if (gunSpownPoint) selectedGun = plat::instantiate(rifle.object(), &gunSpownPoint->transform());
  fillDropDowns(rifle);
  tintCards();
  xAngle = 0;
  if (gunSpownPoint) gunSpownPoint->transform().setLocalEulerAngles({0, 0, 0});
  // No parts are mounted yet, so the magazine figure comes from the rifle's own bulletsInMag and
  // the scope figures are left as they were until ShowSelectedGun prints again.
  printInfoOfGun();
  canPlayPutItemsOnGun = true;
  saveAndPrintInfo = true;
}

// Builds the offers for this rifle, then sets each drop-down to the part the rifle already
// carries. Option numbers equal list indexes, except for bipods, where "None" takes option 0.
// Values are set without notification, so filling the lists does not run the change handlers.
void BenchPurchedItemsSc::fillDropDowns(itemInfoComponent& rifle) {
  BenchHub* h = hub();
  if (!h) return;
  const itemInfo& info = rifle.info;
  avalebleScopes = offeredScopes(info, *h);
  avalebleMags = offeredMags(info, *h);
  avalebleBullets = offeredBullets(info, *h);
  avalebleBipod = offeredBipods(info, *h);
  auto options = [](const Items& items, bool scopeImage) {
    std::vector<plat::Dropdown::Option> out;
    for (auto& i : items) out.push_back({i->info.name, scopeImage ? i->info.image : i->info.image});
    return out;
  };
  if (plat::Dropdown* d = drop("ScopeDr")) {
    d->clearOptions();
    d->addOptions(options(avalebleScopes, true));
    int at = indexOf(avalebleScopes, rifle.scopeOnGun.get());
    // Falls back to the first offer when the rifle has no scope or carries one that is not
    // offered. The index is 0 even for an empty list, so users of it check the list size too.
    selectedScopeI = at >= 0 ? at : 0;
    d->setValueWithoutNotify(selectedScopeI);
  }
  if (plat::Dropdown* d = drop("magDr")) {
    d->clearOptions();
    // The single "Integrated" entry is only a label. selectedMagI keeps its old value here, which
    // is why showing and saving test magIntegrated before using it.
    if (info.magIntegrated) {
      d->addOptions({plat::Dropdown::Option{"Integrated", NoneIcon}});
    } else {
      d->addOptions(options(avalebleMags, false));
      int at = indexOf(avalebleMags, rifle.magInGun.get());
      selectedMagI = at >= 0 ? at : 0;
      d->setValueWithoutNotify(selectedMagI);
    }
  }
  if (plat::Dropdown* d = drop("BulletDr")) {
    d->clearOptions();
    d->addOptions(options(avalebleBullets, false));
    int at = -1;
    // A saved bullet name decides the match; only without one does the bullet type decide. The
    // loop does not stop at a match, so with two bullets of the rifle's type the later one is
    // chosen.
    for (std::size_t i = 0; i < avalebleBullets.size(); ++i)
      if (avalebleBullets[i]->object().name() == info.selectedBulletsName ||
          (info.selectedBulletsName.empty() && avalebleBullets[i]->info.bulletType == info.bulletType))
        at = int(i);
    selectedBulletI = at >= 0 ? at : 0;
    d->setValueWithoutNotify(selectedBulletI);
  }
  if (plat::Dropdown* d = drop("bipodDr")) {
    d->clearOptions();
    if (info.BipodDefaultOnGun()) {
      d->addOptions({plat::Dropdown::Option{info.bipodDefaultOnGun, info.bipodDefaultOnGun}});
      // The value -1 means no separate bipod, so saving this rifle clears its bipodOnGun.
      selectedBipodI = -1;
    } else {
      std::vector<plat::Dropdown::Option> opts{{"None", NoneIcon}};
      for (auto& o : options(avalebleBipod, false)) opts.push_back(o);
      d->addOptions(std::move(opts));
      int at = indexOf(avalebleBipod, rifle.bipodOnGun.get());
      selectedBipodI = at;
      // Shifts by one for the "None" entry: no bipod is -1 and selects option 0, while the bipod
      // at index 2 selects option 3.
      d->setValueWithoutNotify(at + 1);
    }
  }
}

// Swaps one mounted part. The old part is removed first, so a null part or a model without the
// mounting point leaves the slot empty. The member pointer names the mounting point, which is read
// from the spawned copy so that the part appears on the visible rifle.
plat::GameObject* BenchPurchedItemsSc::showPart(plat::Ref<plat::GameObject>& shown, itemInfoComponent* part,
                                                plat::Ref<plat::GameObject> itemInfoComponent::*point) {
  if (shown) plat::destroy(*shown);
  shown.reset();
  auto* model = selectedGun ? selectedGun->getComponent<itemInfoComponent>() : nullptr;
  if (!part || !model || !(model->*point)) return nullptr;
  plat::GameObject& made = plat::instantiate(part->object(), &(model->*point)->transform());
  shown = made;
  return &made;
}

// The offset is the scope's own point subtracted from its position: a scope at local y 0 with its
// point at y 2 ends up at y -2.
void BenchPurchedItemsSc::showScope(itemInfoComponent* scope) {
  plat::GameObject* made = showPart(scopeOnGun, scope, &itemInfoComponent::spownScopePoint);
  // The scope's own mounting point sits on the rifle's point.
  if (made)
    if (auto* s = made->getComponent<Scope>(); s && s->spownPoint)
      made->transform().setLocalPosition(made->transform().localPosition() -
                                         s->spownPoint->transform().localPosition());
}

void BenchPurchedItemsSc::showMag(itemInfoComponent* magazine) {
  itemInfoComponent* rifle = shownRifle();
  // A magazine that does not fit becomes null, so showPart removes the old one and mounts nothing.
  // The rule is the strict one offeredMags uses.
  if (magazine && rifle && !itemsFit(magazine->info, rifle->info)) magazine = nullptr;
  showPart(mag, magazine, &itemInfoComponent::spownMagPoint);
}

void BenchPurchedItemsSc::showBipod(itemInfoComponent* bipodItem) {
  itemInfoComponent* rifle = shownRifle();
  if (bipodItem && rifle && !fitsOrAll(bipodItem->info, rifle->info)) bipodItem = nullptr;
  showPart(bipod, bipodItem, &itemInfoComponent::spownBipodPoint);
}

// Mounts the parts that the selection indexes name. An index outside its list picks null, which
// clears the scope or magazine slot. Printing comes last because the figures read the mounted
// parts.
void BenchPurchedItemsSc::ShowSelectedGun() {
  itemInfoComponent* rifle = shownRifle();
  if (!rifle) return;
  auto pick = [](const Items& list, int i) -> itemInfoComponent* {
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)].get() : nullptr;
  };
  showScope(pick(avalebleScopes, selectedScopeI));
  if (!rifle->info.magIntegrated) showMag(pick(avalebleMags, selectedMagI));
  if (selectedBipodI >= 0) showBipod(pick(avalebleBipod, selectedBipodI));
  printInfoOfGun();
  SetSelectGunButton();
}

void BenchPurchedItemsSc::printInfoOfGun() {
  itemInfoComponent* rifle = shownRifle();
  if (!rifle || !screen_) return;
  const itemInfo& info = rifle->info;
  setText(find("Name"), info.name);
  // Without a bullet on offer only the name is refreshed; the figures below keep their earlier
  // text.
  if (avalebleBullets.empty()) return;
  std::int32_t damage = CalculateDamageOfGun();
  setStat(find("DamageDataTe"), fmt::format("{}/3000", damage), float(damage) / maxDamage);
  // A mounted magazine's own count takes precedence. Otherwise the rifle's bulletsInMag text is
  // parsed, where empty or non-numeric text counts as 0 for the bar.
  if (auto* m = mag ? mag->getComponent<MagInfo>() : nullptr) {
    setStat(find("BulletsDataT"), fmt::format("{}/20", m->bullets), float(m->bullets) / maxMagazinSize);
  } else {
    int n = std::atoi(info.bulletsInMag.empty() ? "0" : info.bulletsInMag.c_str());
    setStat(find("BulletsDataT"), info.bulletsInMag + "/20", float(n) / maxMagazinSize);
  }
  if (auto* s = scopeOnGun ? scopeOnGun->getComponent<Scope>() : nullptr) {
    const itemInfoComponent* si = scopeOnGun->getComponent<itemInfoComponent>();
    setText(find("Scope"), "Selected scope: " + (si ? si->info.name : std::string()));
    // Rounds to one decimal before both uses, so label and bar agree: 7.26 becomes 72.6, then 73,
    // then 7.3.
    float zoom = std::round((float(s->MaxZoom) - Scope::kShownPowerOffset) * 10) / 10;
    setStat(find("MaxZoomDataT"), trimmed(zoom, 1) + "/20", zoom / maxZoom);
  }
  setStat(find("ReloadSDataT"), trimmed(info.reloadSpeed, 2) + "s/6s", info.reloadSpeed / maxReloadSpeed);
  setStat(find("RangeDataText"), fmt::format("{}ft/6561ft", info.range), float(info.range) / maxRange);
  const itemInfoComponent* b = bipod ? bipod->getComponent<itemInfoComponent>() : nullptr;
  bool withBipod = b && selectedBipodI >= 0;
  // The bipod adds to the rifle's stability up to 100: 80 with a bipod of 30 shows 100, not 110.
  int stability = std::min(100, info.stability + (withBipod ? b->info.stability : 0));
  setStat(find("StabilityDataText"), fmt::format("{}%/100%", stability), float(stability) / maxStability);
  int control = info.getInverseRicoil();
  // The bipod's recoil value is subtracted with a floor of 5: 12 with a bipod of 10 gives 5, not
  // 2. The floor applies only when a bipod is mounted.
  if (withBipod) control = std::max(5, control - b->info.recoil);
  setStat(find("RecoilControlT"), std::to_string(control), float(control) / 45);
}

// A scope and a bullet are required, a magazine and a bipod are not. saveItemsToGunn applies the
// same rule through its second result, so the two must be changed together.
bool BenchPurchedItemsSc::canSelectGun() const {
  return shownRifle() && selectedScopeI >= 0 && std::size_t(selectedScopeI) < avalebleScopes.size() &&
         selectedBulletI >= 0 && std::size_t(selectedBulletI) < avalebleBullets.size();
}

void BenchPurchedItemsSc::SetSelectGunButton() {
  plat::GameObject* set = find("SetButton");
  if (!set) return;
  if (auto* b = set->getComponent<plat::Button>()) b->setInteractable(canSelectGun());
  BenchHub* h = hub();
  // The catalogue template itself is compared, wherever the label is written.
  bool selected = h && shownRifle() && h->selectedRifle() == shownRifle();
  setText(widgets::findChild(*set, "Text"), selected ? "Gun selected" : "Select gun");
  if (auto* img = set->getComponent<plat::Image>())
    img->color = selected ? SelectGunButtonNormalColor : SelectGunButtonPressedlColor;
}

// ------------------------------------------------------------------------------- changes

void BenchPurchedItemsSc::playFitSound() const {
  // Silent while the bench opens and while setGun has cleared canPlayPutItemsOnGun.
  BenchHub* h = hub();
  if (h && !firstOpen && canPlayPutItemsOnGun) h->PlayPutItemsOnGunSound();
}

// Changes only the selection and the copy on the bench; the rifle's record is untouched until one
// of the saving paths runs.
void BenchPurchedItemsSc::setCurentSelectedScope(int option) {
  playFitSound();
  selectedScopeI = option;
  if (option >= 0 && std::size_t(option) < avalebleScopes.size())
    showScope(avalebleScopes[std::size_t(option)].get());
  if (saveAndPrintInfo) printInfoOfGun();
}

void BenchPurchedItemsSc::setCurentSelectedMag(int option) {
  playFitSound();
  selectedMagI = option;
  // For an integrated magazine the offer list is empty, so choosing its single entry mounts
  // nothing.
  if (option >= 0 && std::size_t(option) < avalebleMags.size())
    showMag(avalebleMags[std::size_t(option)].get());
  if (saveAndPrintInfo) printInfoOfGun();
}

void BenchPurchedItemsSc::setCurentSelectedBipod(int option) {
  playFitSound();
  itemInfoComponent* rifle = shownRifle();
  if (rifle && rifle->info.BipodDefaultOnGun()) return;
  // Option 0 is "None" and removes the bipod. Other options are one above their list index, so
  // option 3 picks index 2.
  if (option <= 0) {
    if (bipod) plat::destroy(*bipod);
    bipod.reset();
    selectedBipodI = -1;
  } else if (std::size_t(option - 1) < avalebleBipod.size()) {
    selectedBipodI = option - 1;
    showBipod(avalebleBipod[std::size_t(option - 1)].get());
  }
  if (saveAndPrintInfo) printInfoOfGun();
}

// Bullets have no model on the bench, so only the index changes and the damage figure follows from
// it.
void BenchPurchedItemsSc::setCurentSelectedBullet(int option) {
  playFitSound();
  selectedBulletI = option;
  if (saveAndPrintInfo) printInfoOfGun();
}

// ------------------------------------------------------------------------------- saving

std::pair<bool, bool> BenchPurchedItemsSc::saveItemsToGunn() {
  // Copies the current choices to the catalogue rifle. The first result tells whether a rifle is
  // shown, the second whether it has both a scope and a bullet. Valid parts are stored even when
  // the second is false.
  itemInfoComponent* rifle = shownRifle();
  if (!rifle) return {false, false};
  bool changed = false, selectable = true;
  auto in = [](const Items& l, int i) { return i >= 0 && std::size_t(i) < l.size(); };
  if (in(avalebleScopes, selectedScopeI)) {
    itemInfoComponent* s = avalebleScopes[std::size_t(selectedScopeI)].get();
    changed |= rifle->scopeOnGun.get() != s;
    rifle->scopeOnGun = s;
  } else {
    selectable = false;
  }
  // With an integrated magazine or no valid choice, the rifle's magInGun is left as it is.
  if (!rifle->info.magIntegrated && in(avalebleMags, selectedMagI)) {
    itemInfoComponent* m = avalebleMags[std::size_t(selectedMagI)].get();
    changed |= rifle->magInGun.get() != m;
    rifle->magInGun = m;
  }
  if (in(avalebleBullets, selectedBulletI)) {
    itemInfoComponent* b = avalebleBullets[std::size_t(selectedBulletI)].get();
    // Two bullets of one kind differ in speed: the choice is the bullet itself.
    changed |= rifle->info.selectedBulletsName != b->object().name();
    // Type and speed are copied to the rifle along with the name, so all three describe the same
    // bullet. The name is also what fillDropDowns uses to find the choice again.
    rifle->info.bulletType = b->info.bulletType;
    rifle->info.bulletSpeedMs = b->info.bulletSpeedMs;
    rifle->info.selectedBulletsName = b->object().name();
  } else {
    selectable = false;
  }
  // Only -1 clears the bipod; another index outside the list leaves the rifle's bipod unchanged.
  if (selectedBipodI == -1) {
    changed |= bool(rifle->bipodOnGun);
    rifle->bipodOnGun.reset();
  } else if (in(avalebleBipod, selectedBipodI)) {
    itemInfoComponent* b = avalebleBipod[std::size_t(selectedBipodI)].get();
    changed |= rifle->bipodOnGun.get() != b;
    rifle->bipodOnGun = b;
  }
  // An unchanged rifle causes no record update, so quitting or changing cards without a new choice
  // sends nothing.
  if (changed)
    if (SaveDataC* ch = channel()) {
      const std::string& name = rifle->object().name();
      auto nameOf = [](const plat::Ref<itemInfoComponent>& r) {
        return r ? r->object().name() : std::string();
      };
      // UpdateData receives just the rifle's name, so the new part names are put into uDat before
      // it is called.
      ch->uDat.UpdateDataOfGun(name, ownedItemNames(rifle->info, name, nameOf(rifle->magInGun),
                                                    nameOf(rifle->scopeOnGun), nameOf(rifle->bipodOnGun)));
      ch->UpdateData(T::UpdateGun, name);
    }
  return {true, selectable};
}

void BenchPurchedItemsSc::saveItemsToGun() { saveItemsToGunn(); }

void BenchPurchedItemsSc::saveGunToPrefeb() {
  BenchHub* h = hub();
  if (!h) return;
  if (!firstOpen) h->PlayPutItemsOnGunSound();
  auto [found, selectable] = saveItemsToGunn();
  itemInfoComponent* rifle = shownRifle();
  // The parts are already saved at this point; a rifle lacking a scope or bullet is just not made
  // the selected one.
  if (!found || !selectable || !rifle) return;
  h->selectedRifle(rifle);
  // Must follow the hub's change, because the label compares the hub's rifle with the shown one.
  SetSelectGunButton();
  if (GuideHook* g = GuideHook::current()) g->ShowNextGuideItem("SetButton", true);
  if (SaveDataC* ch = channel()) {
    ch->uDat.SetSelectedGun(rifle->object().name());
    ch->UpdateData(T::updateLastSelectedGun, rifle->object().name());
  }
}

void BenchPurchedItemsSc::setGun(std::int32_t cardIndex) {
  if (cardIndex < 0 || std::size_t(cardIndex) >= boughtItems.size()) return;
  canPlayPutItemsOnGun = false;
  // Has to run before selectedGunI changes: it writes to the rifle that index names, so running it
  // later would put the old rifle's parts on the new one.
  saveItemsToGun();
  selectedGunI = cardIndex;
  // The old offers belong to the previous rifle. fillDropDowns returns early without a hub, and
  // clearing them here keeps them from being used for the new rifle in that case.
  avalebleScopes.clear();
  avalebleMags.clear();
  avalebleBullets.clear();
  avalebleBipod.clear();
  if (itemInfoComponent* rifle = shownRifle()) {
    SpownGunt(*rifle);
    ShowSelectedGun();
  }
  tintCards();
  if (BenchHub* h = hub()) h->PlayPressButtonAudio();
  canPlayPutItemsOnGun = true;
}

// ------------------------------------------------------------------------------- turning the view

void BenchPurchedItemsSc::pointerNow(plat::Vec2& at, int& fingers) const {
  fingers = plat::Input::touchCount();
  if (fingers > 0) {
    at = plat::Input::getTouch(0).position;
  } else {
    at = plat::Input::mousePosition();
    // The mouse counts as one finger, so RotateGun's finger test rejects only touches with several
    // fingers.
    fingers = 1;
  }
}

// Stores the pointer and both angles as the drag's starting point; RotateGun measures from these
// instead of adding up small steps.
void BenchPurchedItemsSc::StarRotateGun() {
  int fingers = 0;
  pointerNow(firstpoint, fingers);
  xAngTemp = xAngle;
  yAngTemp = yAngle;
}

void BenchPurchedItemsSc::RotateGun() {
  int fingers = 0;
  pointerNow(secondpoint, fingers);
  if (fingers != 1 || !gunSpownPoint) return;
  // Ten pixels make one degree. Moving up by 30 from 0 gives -3, and the tilt stops at 50 either
  // way.
  yAngle = std::clamp(yAngTemp - (secondpoint.y - firstpoint.y) / 10, -50.f, 50.f);
  // Sideways turning has no stop and is wrapped instead: from 350, a drag of 120 to the right
  // gives 362, which becomes 2.
  xAngle = xAngTemp + (secondpoint.x - firstpoint.x) / 10;
  while (xAngle > 360) xAngle -= 360;
  while (xAngle < 0) xAngle += 360;
  // The names follow the pointer's axes, not the rotation's: vertical movement turns about x and
  // horizontal movement about y, hence the swapped order.
  gunSpownPoint->transform().setLocalEulerAngles({yAngle, xAngle, 0});
}

void BenchPurchedItemsSc::update() {
  if (!screen_) return;
  // Takes a new starting point when a single touch begins, wherever it lands, so a drag does not
  // continue from the previous touch's position and make the rifle jump.
  if (plat::Input::touchCount() == 1 && plat::Input::getTouch(0).phase == plat::TouchPhase::Began)
    StarRotateGun();
}
