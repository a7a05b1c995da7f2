// SlotMachine: the machine's build bought with money, its countdown on the building screen, the
// cancel with a full refund and the skip with gold, each asked in the confirmation dialog.

#include <chrono>

#include "game/hub/main_game_runer.h"
#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/time_format.h"
#include "game/rewards/slot_machine.h"
#include "game/ui/cancel_script.h"
#include "game/ui/widget_tree.h"
#include "platform/core/wall_clock.h"
#include "platform/scene/world.h"

namespace {
constexpr float kErrorSeconds = 0.7f;
}  // namespace

plat::Routine SlotMachine::hideAfter(plat::Ref<plat::GameObject> shown, float seconds) {
  if (shown) shown->setActive(true);
  co_await plat::waitSeconds(seconds);
  if (shown) shown->setActive(false);
}

void SlotMachine::buySlotMachine() {
  MainGameRuner* h = hub();
  if (!h) return;
  if (h->money < buildPrice) {
    startRoutine(hideAfter(errorMesageT, kErrorSeconds));
    return;
  }
  h->money -= buildPrice;
  h->UpdateMoney();
  h->buildingPlayMachineTimeUpgradeStart = plat::WallClock::now();
  closeScreens();
  setBuildingTime();
  // The build's reminder now, not only at the next hub start: a player who buys and leaves the
  // game is still told when the machine is ready.
  h->RescheduleNotifications();
  h->SaveDataToDBPlayingMachine();
}

void SlotMachine::setBuildingTime() {
  MainGameRuner* h = hub();
  if (!uiBuildingTime || !h) return;
  plat::GameObject& screen =
      plat::instantiate(*uiBuildingTime, mainCanvas ? &mainCanvas->transform() : nullptr);
  uiBuildingTimeC = &screen;
  plat::GameObject* time = widgets::findChild(screen, "TimeInt");
  buildingText = time ? time->getComponent<plat::Text>() : nullptr;
  if (buildingText) buildingText->setText(TimeFormat::calculateTimeToStr(buildTimeInSec, true));
  wireButton(&screen, "Cancle", &SlotMachine::ConfirmCancel);
  wireButton(&screen, "SkipTime", &SlotMachine::ConfirmFastBuild);
  if (auto* gold = widgets::findChildComponent<plat::Text>(screen, "GoldCoinsSkip"))
    gold->setText(Formater::moneyFormat(buildPriceinGold));
  if (auto* title = widgets::findChildComponent<plat::Text>(screen, "Title"))
    title->setText("Building slot machine");
  errorMesageT = widgets::findChild(screen, "ErrorMessage");
  if (errorMesageT) errorMesageT->setActive(false);
  h->setWisibleBackButtonMainRow();
}

namespace {

plat::GameObject* openDialog(const plat::Ref<plat::GameObject>& own, MainGameRuner& hub,
                             plat::GameObject* canvas) {
  plat::GameObject* tpl = own ? own.get() : hub.ConfirmDialog.get();
  return tpl ? &plat::instantiate(*tpl, canvas ? &canvas->transform() : nullptr) : nullptr;
}

}  // namespace

void SlotMachine::ConfirmCancel() { askFirst("Are you sure you want to cancel?", &SlotMachine::Yse); }

void SlotMachine::Yse() {
  MainGameRuner* h = hub();
  if (!h) return;
  h->money += buildPrice;
  h->UpdateMoney();
  h->buyedPlayingMachine = false;
  h->buildingPlayMachineTimeUpgradeStart = kMinDateTime;
  cancel();
  closeScreens();
  onStart(buildTimeInSec);
  h->RescheduleNotifications();
  h->SaveDataToDBPlayingMachine();
}

void SlotMachine::cancel() {
  if (auto* dialog = saft ? saft->getComponent<CancelScript>() : nullptr) dialog->CloseWindow();
  saft.reset();
}

void SlotMachine::ConfirmFastBuild() {
  askFirst("Are you sure to skip time to build?", &SlotMachine::fastBuildMachine);
}

// One question at a time in the machine's warning window; yes runs `onYes`, no closes it.
void SlotMachine::askFirst(const char* question, void (SlotMachine::*onYes)()) {
  MainGameRuner* h = hub();
  if (!h || saft) return;
  saft = openDialog(seftyWindow, *h, mainCanvas.get());
  if (auto* dialog = saft ? saft->getComponent<CancelScript>() : nullptr) {
    plat::Ref<SlotMachine> me = this;
    dialog->SetWarningMessage(
        question,
        [me, onYes] {
          if (me) (me.get()->*onYes)();
        },
        [me] {
          if (me) me->cancel();
        });
  }
}

void SlotMachine::fastBuildMachine() {
  MainGameRuner* h = hub();
  if (!h) return;
  if (h->gold < buildPriceinGold) {
    startRoutine(hideAfter(errorMesageT, kErrorSeconds));
    cancel();
    return;
  }
  h->buildingPlayMachineTimeUpgradeStart = kMinDateTime;
  h->buyedPlayingMachine = true;
  h->destroySlotMachineUpgradingSign();
  h->gold -= buildPriceinGold;
  h->UpdateMoney();
  cancel();
  closeScreens();
  showSlotMachine();
  h->RescheduleNotifications();
  // The skipped build is sent like a bought or cancelled one, so it holds after a restart.
  h->SaveDataToDBPlayingMachine();
}
