// MechanichBenchSc, upgrade side: the level block and its button, the choice window, paying, the
// countdown window, completion on time, cancelling with a refund and finishing with gold.

#include <chrono>

#include "game/profile/channel/save_data_c.h"
#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/time_format.h"
#include "game/ui/button_disable_color.h"
#include "game/ui/cancel_script.h"
#include "game/ui/widget_tree.h"
#include "game/workshop/build_queue.h"
#include "game/workshop/build_timing.h"
#include "game/workshop/mechanich_bench_sc.h"
#include "platform/core/wall_clock.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/ui/selectable.h"

namespace {
std::string durationText(std::int64_t seconds) {
  return TimeFormat::calculateTimeToStr(seconds, seconds < 3600);
}
}  // namespace

// Prices come from the current level's row, so they are the cost of leaving that level. Clearing
// prntMaxLevel lets showUpgradeButton apply its max-level texts again.
void MechanichBenchSc::updateMechanicLevel() {
  UpgradeTimeAndPrice row = GetUpgradeTime(level);
  setText(findIn(levelGroup_, "MechanicLevel"),
          std::string(startFrom ? "Mechanic level: " : "Parts level: ") + std::to_string(level));
  setText(findIn(levelGroup_, "PriceToUpgrade"), Formater::moneyFormat(row.PriceMoney));
  setText(findIn(levelGroup_, "PriceToUpgradeGold"), Formater::moneyFormat(row.PriceGold));
  setText(findIn(levelGroup_, "TimeToUpgrade"), "Time to upgrade: " + durationText(row.TimeInSec));
  prntMaxLevel = false;
}

// Called on each frame by upgradeEveryFrame, so the button follows the queue and the player's
// level. A missing queue counts as empty.
void MechanichBenchSc::showUpgradeButton() {
  BenchHub* h = hub();
  plat::GameObject* button = findIn(levelGroup_, "Upgrade");
  if (!h || !button) return;
  BuildQueue* q = queue();
  bool clickable = (!q || q->empty()) && h->playerLevelNow() >= 2 && level < MaxLevel;
  if (auto* d = button->getComponent<ButtonDisableColor>())
    d->enable(clickable);
  else if (auto* b = button->getComponent<plat::Button>())
    b->setInteractable(clickable);
  // prntMaxLevel keeps this from being repeated on every frame.
  if (level >= MaxLevel && !prntMaxLevel) {
    prntMaxLevel = true;
    setText(findIn(levelGroup_, "tUpgrade"), "Max level!");
    for (auto name : {"PriceToUpgrade", "PriceToUpgradeGold", "TimeToUpgrade"})
      setActive(findIn(levelGroup_, name), false);
  }
}

// Returns true when no upgrade is left running, false after opening the countdown. With
// acceptLevel the hub's level is taken first, because the duration is looked up by level.
bool MechanichBenchSc::upgradeCheckOnOpen(bool acceptLevel) {
  BenchHub* h = hub();
  if (acceptLevel) level = h->stationLevel(startFrom);
  plat::TimePoint& start = h->stationUpgradeStart(startFrom);
  if (!buildTiming::upgradeRunning(start)) return true;
  // Without acceptLevel, elapsed time counts as 0, so a row with a positive duration reopens the
  // countdown. With it, a 600-second row still counts down at 599 seconds and completes at exactly
  // 600.
  double x = acceptLevel ? buildTiming::elapsedSeconds(start, plat::WallClock::now()) : 0;
  if (x < GetUpgradeTime(level).TimeInSec) {
    setUpgradeText();
    return false;
  }
  completeUpgrade(false);
  return true;
}

// The upgrade is over (waited out, or skipped with gold): one level up on the bench and in the hub,
// and the station row goes to the server on every path.
void MechanichBenchSc::completeUpgrade(bool skippedWithGold) {
  BenchHub* h = hub();
  h->stationUpgradeStart(startFrom) = kMinDateTime;
  level += 1;
  h->stationLevel(startFrom, level);
  // The cached duration and skip price belong to the level just left: -1 makes upgradeEveryFrame
  // look the duration up again, and a zero stamp forces a new skip price.
  lastUpgradeTimeISec = -1;
  startTimer = false;
  timerUpdateSkipButtonText = 0;
  priceGoldSkipButton = 0;
  closeCountdown();
  h->SaveStationData(!skippedWithGold, startFrom);
}

// The reference must be cleared too: upgradeEveryFrame stops ticking while it is empty.
void MechanichBenchSc::closeCountdown() {
  if (upgradeCountdown_) plat::destroy(*upgradeCountdown_);
  upgradeCountdown_.reset();
}

// Swaps the bench screen for the choice window; nothing is charged until payUpgrade. The
// conditions of showUpgradeButton are tested again, so the rule does not depend on the button's
// state.
void MechanichBenchSc::UpgradeMechanic() {
  if (!canClickBuild) return;
  BenchHub* h = hub();
  BuildQueue* q = queue();
  if (!h || (q && !q->empty()) || h->playerLevelNow() < 2 || level >= MaxLevel || !selectUpgrade) return;
  canClickBuild = false;
  startRoutine(clickGuard());
  h->HideBackButton(true, false);
  destroyShownModel();
  destroyCards();
  if (screen_) plat::destroy(*screen_);
  screen_.reset();
  plat::GameObject* canvas = h->benchCanvas();
  plat::GameObject& w = plat::instantiate(*selectUpgrade, canvas ? &canvas->transform() : nullptr);
  upgradeChoice_ = w;
  UpgradeTimeAndPrice row = GetUpgradeTime(level);
  setText(widgets::findChild(w, "TimeInt"), durationText(row.TimeInSec));
  setText(widgets::findChild(w, "Title"), ugradeToL + std::to_string(level + 1));
  setText(widgets::findChild(w, "MoneyToSkip"), Formater::moneyFormat(row.PriceMoney));
  setText(widgets::findChild(w, "GoldCoinsSkip"), Formater::moneyFormat(row.PriceGold));
  setActive(widgets::findChild(w, "infoLabel"), false);
  wire(widgets::findChild(w, "UpgradeWithMoney"), &MechanichBenchSc::upgradeWithMoney);
  wire(widgets::findChild(w, "UpgradeWithGold"), &MechanichBenchSc::upgradeWithGold);
  wire(widgets::findChild(w, "Cancle"), &MechanichBenchSc::CancelUpgrqadeW);
}

void MechanichBenchSc::CancelUpgrqadeW() {
  if (upgradeChoice_) plat::destroy(*upgradeChoice_);
  upgradeChoice_.reset();
  if (BenchHub* h = hub()) h->HideBackButton(false, false);
  showItems(startFrom, true);
  rescheduleReminders();
}

// Charges the chosen purse and starts the clock. When the purse is short, the choice window stays
// open, so the other currency can still be tried.
void MechanichBenchSc::payUpgrade(bool gold) {
  BenchHub* h = hub();
  if (!h || !upgradeChoice_) return;
  UpgradeTimeAndPrice row = GetUpgradeTime(level);
  // A reference into the hub's wallet, so the subtraction below changes the wallet itself.
  std::int32_t& purse = gold ? h->walletGold() : h->walletMoney();
  std::int32_t price = gold ? row.PriceGold : row.PriceMoney;
  if (purse < price) {
    showError(widgets::findChild(*upgradeChoice_, "infoLabel"), gold ? kNoGold : kNoMoney);
    return;
  }
  plat::destroy(*upgradeChoice_);
  upgradeChoice_.reset();
  h->HideBackButton(false, false);
  purse -= price;
  destroyShownModel();
  // The start must be stored and the skip-price stamp zeroed before setUpgradeText, which reads
  // the start for the time left and could otherwise show a price cached for an earlier upgrade.
  h->stationUpgradeStart(startFrom) = wholeSeconds(plat::WallClock::now());
  lastUpgradeTimeISec = -1;
  startTimer = false;
  timerUpdateSkipButtonText = 0;
  priceGoldSkipButton = 0;
  setUpgradeText();
  h->UpdateMoney();
  destroyCards();
  h->PlayStartBuildingSound();
  if (!h->hubSettings().notifications)
    remind(row.TimeInSec, "Upgrade finished!",
           startFrom ? "Mechanic upgrade finished!" : "Parts upgrade finished!");
  h->SaveStationData(gold, startFrom);
}

// Replaces the bench screen with a new countdown window, closing any earlier one first so that
// repeated calls leave a single window.
void MechanichBenchSc::setUpgradeText() {
  BenchHub* h = hub();
  destroyCards();
  if (screen_) plat::destroy(*screen_);
  screen_.reset();
  if (!upgradeWindow || !h) return;
  closeCountdown();
  plat::GameObject* canvas = h->benchCanvas();
  plat::GameObject& w = plat::instantiate(*upgradeWindow, canvas ? &canvas->transform() : nullptr);
  upgradeCountdown_ = w;
  setText(widgets::findChild(w, "Title"), "Upgrading to level: " + std::to_string(level + 1));
  setActive(widgets::findChild(w, "ErrorMessage"), false);
  wire(widgets::findChild(w, "Cancle"), &MechanichBenchSc::cancelUpgrade);
  wire(widgets::findChild(w, "SkipTime"), &MechanichBenchSc::skipUpgradeTimeSafty);
  h->HideBackButton(false, false);
  setText(widgets::findChild(w, "GoldCoinsSkip"), Formater::moneyFormat(CalculateGoldSkipUpgradePrice()));
  plat::TimePoint start = h->stationUpgradeStart(startFrom);
  double elapsed =
      buildTiming::upgradeRunning(start) ? buildTiming::elapsedSeconds(start, plat::WallClock::now()) : 0;
  // The added 1 offsets the cut to whole seconds: in a 600-second row, 599.5 elapsed gives 1.5 and
  // shows 1, not 0. An overdue upgrade can go negative, hence the floor of 0 below.
  std::int64_t left = std::int64_t(GetUpgradeTime(level).TimeInSec - elapsed + 1);
  setText(widgets::findChild(w, "TimeInt"),
          TimeFormat::calculateTimeToStr(std::max<std::int64_t>(left, 0), true));
}

// Does not complete an upgrade while its countdown window is closed, for instance while a confirm
// dialog is waiting for an answer.
void MechanichBenchSc::upgradeEveryFrame() {
  BenchHub* h = hub();
  if (lastUpgradeTimeISec == -1) lastUpgradeTimeISec = GetUpgradeTime(level).TimeInSec;
  showUpgradeButton();
  plat::TimePoint start = h->stationUpgradeStart(startFrom);
  if (!buildTiming::upgradeRunning(start) || !upgradeCountdown_) return;
  // Holds seconds despite its name.
  timeInMinutes = buildTiming::elapsedSeconds(start, plat::WallClock::now());
  if (timeInMinutes <= lastUpgradeTimeISec) {
    std::int64_t left = std::int64_t(lastUpgradeTimeISec - timeInMinutes + 1);
    setText(widgets::findChild(*upgradeCountdown_, "TimeInt"), TimeFormat::calculateTimeToStr(left, true));
    setText(widgets::findChild(*upgradeCountdown_, "GoldCoinsSkip"),
            Formater::moneyFormat(CalculateGoldSkipUpgradePrice()));
    // Completion below needs this flag, so one countdown frame has to run first. With 600 seconds
    // the text reaches 1 at 600 and completion comes from 601 on; in between nothing changes.
    startTimer = true;
  } else if (timeInMinutes - 1 >= lastUpgradeTimeISec && startTimer) {
    completeUpgrade(false);
    showItems(startFrom, false);
  }
}

// Gold price of skipping the wait, based on a tenth of the row's money price and lowered in steps.
// It is kept for updateTextEveryfiveMin because the countdown asks on every frame; a zero stamp
// means nothing is cached.
std::int32_t MechanichBenchSc::CalculateGoldSkipUpgradePrice() {
  UpgradeTimeAndPrice row = GetUpgradeTime(level);
  double now = plat::Time::time();
  if (timerUpdateSkipButtonText != 0 && now - timerUpdateSkipButtonText < updateTextEveryfiveMin) {
    if (priceGoldSkipButton > 0) return priceGoldSkipButton;
    priceGoldSkipButton = row.PriceMoney / 10;
    return priceGoldSkipButton;
  }
  std::int64_t m = 0;
  if (BenchHub* h = hub())
    if (plat::TimePoint start = h->stationUpgradeStart(startFrom); buildTiming::upgradeRunning(start))
      m = std::chrono::duration_cast<std::chrono::seconds>(plat::WallClock::now() - start).count() / 60;
  // Example: 6000 money and 3600 seconds give a base of 600 in 12 steps of 50. After 27 minutes m
  // / 5 is 5, so the price is 600 - 250 = 350.
  std::int32_t P = row.PriceMoney;
  // A table row shorter than five minutes still falls in one step.
  std::int32_t D = std::max(1, row.TimeInSec / 300);
  std::int32_t price = std::int32_t(P / 10 - ((P / 10) / D) * (m / 5));
  timerUpdateSkipButtonText = now;
  priceGoldSkipButton = price;
  return price;
}

// The start stays untouched while the question is open, so answering no reopens the countdown with
// that time counted. The callbacks test their Ref in case this component is gone by then.
void MechanichBenchSc::cancelUpgrade() {
  closeCountdown();
  plat::Ref<MechanichBenchSc> me(this);
  if (plat::GameObject* d = openConfirm("Are you sure?"))
    if (auto* c = d->getComponent<CancelScript>())
      c->SetWarningMessage(
          "Are you sure?",
          [me] {
            if (me) me->SaftyCancelUpgradeYse();
          },
          [me] {
            if (!me) return;
            me->dialog_.reset();
            me->setUpgradeText();
          });
}

// Refunds the full price however much time has passed. The level rises only on completion, so it
// still finds the row that was charged.
void MechanichBenchSc::SaftyCancelUpgradeYse() {
  dialog_.reset();
  BenchHub* h = hub();
  SaveDataC* ch = channel();
  if (!h) return;
  h->stationUpgradeStart(startFrom) = kMinDateTime;
  UpgradeTimeAndPrice row = GetUpgradeTime(level);
  // The station row tells which currency paid; without a channel the refund goes to money.
  bool paidGold = ch ? (startFrom ? ch->mechanicStation.boughtType : ch->partsStation.boughtType) : false;
  if (paidGold)
    h->walletGold() += row.PriceGold;
  else
    h->walletMoney() += row.PriceMoney;
  h->UpdateMoney();
  closeCountdown();
  startTimer = false;
  lastUpgradeTimeISec = -1;
  showItems(startFrom, true);
  h->HideBackButton(false, false);
  h->SaveStationData(false, startFrom);
  timerUpdateSkipButtonText = 0;
  priceGoldSkipButton = 0;
  rescheduleReminders();
}

// Only asks; SkipTimeToUpgrade charges. Both compare strictly: at a price of 350, holding 351
// passes and 350 does not.
void MechanichBenchSc::skipUpgradeTimeSafty() {
  BenchHub* h = hub();
  if (!h || !upgradeCountdown_) return;
  std::int32_t price = CalculateGoldSkipUpgradePrice();
  if (price < h->walletGold()) {
    closeCountdown();
    plat::Ref<MechanichBenchSc> me(this);
    std::string title = "Are you sure to skip time to upgrade?";
    if (plat::GameObject* d = openConfirm(title))
      if (auto* c = d->getComponent<CancelScript>())
        c->SetWarningMessage(
            title,
            [me] {
              if (me) me->SkipTimeToUpgrade();
            },
            [me] {
              if (!me) return;
              me->dialog_.reset();
              me->setUpgradeText();
            });
  } else if (plat::GameObject* e = widgets::findChild(*upgradeCountdown_, "ErrorMessage")) {
    e->setActive(true);
    startRoutine(errorFor(e, 0.7f));
  }
}

// Time passes while the dialog is open, so the running upgrade, price and purse are checked again.
// If the gold test fails now, the countdown returns and nothing is charged.
void MechanichBenchSc::SkipTimeToUpgrade() {
  dialog_.reset();
  BenchHub* h = hub();
  if (!h || !buildTiming::upgradeRunning(h->stationUpgradeStart(startFrom))) return;
  std::int32_t price = CalculateGoldSkipUpgradePrice();
  if (!(price < h->walletGold())) {
    setUpgradeText();
    return;
  }
  // The price was read before completeUpgrade raises the level and clears the cache, and the
  // wallet is reduced before that call saves the station.
  h->walletGold() -= price;
  h->UpdateMoney();
  completeUpgrade(true);
  showItems(startFrom, false);
  h->HideBackButton(false, false);
  rescheduleReminders();
}
