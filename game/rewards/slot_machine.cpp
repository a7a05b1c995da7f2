// SlotMachine: opening and closing the machine's screens, the play panel, the bet, the spin, the
// win check over the five lines and collecting a win.

#include "game/rewards/slot_machine.h"

#include <chrono>
#include <optional>
#include <string>

#include "game/hub/main_game_runer.h"
#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/time_format.h"
#include "game/ui/advert_hook.h"
#include "game/ui/widget_tree.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {

// Runs the slot machine from the offer to build it to the collected win. Opening picks a screen by
// the hub's build state, and the play screen finds its reels, buttons and texts by name. A spin
// takes the bet, starts the reels and waits until each has reported its stop; then one routine
// works out the win while another frees the buttons. Two flags guard the next spin: one covers
// turning reels, the other a win not yet collected. A win is held in a member until the OK button
// or leaving the machine pays it.
plat::GameObject* childOf(plat::GameObject* root, std::string_view name) {
  return root ? widgets::findChild(*root, name) : nullptr;
}

template <class T>
T* childComponent(plat::GameObject* root, std::string_view name) {
  plat::GameObject* o = childOf(root, name);
  return o ? o->getComponent<T>() : nullptr;
}

// Resets the reference even when nothing was shown, so the callers need no test of their own.
void destroyShown(plat::Ref<plat::GameObject>& shown) {
  if (shown) plat::World::current().destroy(*shown);
  shown.reset();
}

// An object's name without a bracketed suffix: "Boxes (1)" and "Boxes(Clone)" are "Boxes".
std::string_view baseName(std::string_view name) {
  std::size_t bracket = name.find('(');
  std::string_view base = name.substr(0, bracket);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  return base;
}

}  // namespace

void SlotMachine::visitFields(plat::FieldVisitor& v) {
  v("buildTimeInSec", buildTimeInSec)("runner", runner)("uiBuilding", uiBuilding)(
      "uiBuildingTime", uiBuildingTime)("slotMachineRewardWindow", slotMachineRewardWindow)(
      "slotMachineAwardWinWindow", slotMachineAwardWinWindow)("slotMachine", slotMachine)("awards", awards)(
      "seftyWindow", seftyWindow);
  v("startSpinSound", startSpinSound)("winSound", winSound)("spiningSoud", spiningSoud)("stopRolSpinSound",
                                                                                        stopRolSpinSound);
  v("buildPrice", buildPrice)("buildPriceinGold", buildPriceinGold)("Price", Price)("canSpin", canSpin)(
      "canSpinWin", canSpinWin)("lastAward", lastAward)("audioSource", audioSource);
}

// Fills the field on first use when the scene has not set it. The result can still be nullptr, and
// the callers test it.
MainGameRuner* SlotMachine::hub() {
  if (!runner) runner = MainGameRuner::self();
  return runner.get();
}

// Adds a handler at each call, so it is meant for a window that has just been instantiated; wiring
// the same button twice would run the action twice per click. A missing button is logged and the
// rest of the window keeps working.
void SlotMachine::wireButton(plat::GameObject* root, std::string_view child, void (SlotMachine::*action)()) {
  auto* b = childComponent<plat::Button>(root, child);
  if (!b) {
    plat::Log::error("SlotMachine: the window \"" + (root ? root->name() : std::string()) +
                     "\" has no button \"" + std::string(child) + "\"");
    return;
  }
  plat::Ref<SlotMachine> me = this;
  b->onClick.add([me, action] {
    if (SlotMachine* m = me.get()) (m->*action)();
  });
}

// Takes the build time in seconds and picks the screen: the offer when no build was started, the
// countdown while it runs, the machine once the hub marks it as owned.
void SlotMachine::onStart(std::int32_t buildTime) {
  MainGameRuner* h = hub();
  if (!h) return;
  mainCanvas = h->safeCanvas();
  // Listened to once per hub: opening the machine again must not add a second handler.
  if (adsHub_.get() != h) {
    plat::Ref<SlotMachine> me = this;
    adsHub_ = h;
    adsHandler_ = h->canPlayAds.add([me] {
      if (me) me->EnableAdsButton();
    });
  }
  buildTimeInSec = buildTime;
  // kMinDateTime as the start time stands for a build that has not been started, so it must be
  // tested before any elapsed time is worked out from it.
  if (!h->buyedPlayingMachine && h->buildingPlayMachineTimeUpgradeStart == kMinDateTime) {
    showBuyOffer();
    return;
  }
  // The cast drops the fraction: 59.9 seconds count as 59, so a build of 60 seconds is still
  // running then.
  auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(plat::WallClock::now() -
                                                                  h->buildingPlayMachineTimeUpgradeStart)
                     .count();
  if (!h->buyedPlayingMachine && elapsed < buildTimeInSec)
    setBuildingTime();
  else if (h->buyedPlayingMachine)
    showSlotMachine();
}

// The hub can outlive this component, so the handler is taken off it here.
void SlotMachine::onDestroy() {
  if (MainGameRuner* h = adsHub_.get()) h->canPlayAds.remove(adsHandler_);
  adsHub_.reset();
}

void SlotMachine::Quit() {
  // Only the first match is closed: an open building screen goes first, and the machine's camera
  // is switched off only when neither of the two is showing.
  if (uiBuildingC)
    destroyShown(uiBuildingC);
  else if (uiBuildingTimeC)
    destroyShown(uiBuildingTimeC);
  else if (plat::GameObject* cam = childOf(slotMachineB.get(), "WindowCam"))
    cam->setActive(false);
  destroyShown(slotMachineRewardWindowB);
  // Leaving with a win not yet collected pays it: the routines that would show its window end with
  // this camera, and the machine must not stay waiting for an OK that can no longer come.
  destroyShown(slotMachineAwardWinWindowB);
  collectWin();
  // The flashing may be cut off while the light is on, so it is put out here.
  if (winLightsEf) winLightsEf->setActive(false);
}

void SlotMachine::closeScreens() {
  destroyShown(uiBuildingC);
  destroyShown(uiBuildingTimeC);
  destroyShown(slotMachineRewardWindowB);
}

void SlotMachine::showBuyOffer() {
  MainGameRuner* h = hub();
  if (!uiBuilding || !h) return;
  plat::GameObject& offer = plat::instantiate(*uiBuilding, mainCanvas ? &mainCanvas->transform() : nullptr);
  uiBuildingC = &offer;
  if (auto* t = childComponent<plat::Text>(&offer, "TimeText"))
    t->setText(TimeFormat::calculateTimeToStr(buildTimeInSec, true));
  errorMesageT = childOf(&offer, "ErrorMessage");
  if (errorMesageT) errorMesageT->setActive(false);
  if (plat::GameObject* buy = childOf(&offer, "UpgradeWithMoney")) {
    // Below the minimum level the button is hidden, not removed, so its price and its action can
    // still be set.
    buy->setActive(h->playerLevel >= kMinBuildLevel);
    if (auto* price = childComponent<plat::Text>(buy, "MoneyToSkip"))
      price->setText(Formater::moneyFormat(buildPrice));
    wireButton(&offer, "UpgradeWithMoney", &SlotMachine::buySlotMachine);
  }
  h->setWisibleBackButtonMainRow();
}

// Also run each time an owned machine is opened again. The machine itself is kept between visits,
// while the play panel is destroyed and built anew, so the panel's references are all fetched
// again.
void SlotMachine::showSlotMachine() {
  MainGameRuner* h = hub();
  if (!h) return;
  finnishRows = 0;
  h->buyedPlayingMachine = true;
  // A machine opened again is idle: nothing can be turning or waiting after Quit.
  canSpin = true;
  canSpinWin = true;
  // An object named "Boxes" marks the spot where the machine is still to be placed. It is removed
  // first, because the next step builds a machine only when the spot is empty.
  if (h->boxesOnGround && baseName(h->boxesOnGround->name()) == "Boxes") {
    plat::World::current().destroy(*h->boxesOnGround);
    h->boxesOnGround.reset();
  }
  if (!slotMachineB && !h->boxesOnGround && slotMachine) {
    plat::Transform* place = h->slotMachinePlace ? &h->slotMachinePlace->transform() : transform().parent();
    plat::GameObject& machine = plat::instantiate(*slotMachine, place);
    machine.transform().setLocalPosition({});
    // The hub keeps the machine in the same field that held the boxes. On a later opening its base
    // name is tested again, and a machine not called "Boxes" is taken over as it stands.
    h->boxesOnGround = &machine;
  }
  slotMachineB = h->boxesOnGround;
  // The view changes from this object's camera to the machine's own; Quit switches the machine's
  // camera off again.
  if (auto* cam = getComponent<plat::Camera>()) cam->setEnabled(false);
  if (plat::GameObject* cam = childOf(slotMachineB.get(), "WindowCam")) cam->setActive(true);

  destroyShown(slotMachineRewardWindowB);
  if (slotMachineRewardWindow) {
    plat::GameObject& panel =
        plat::instantiate(*slotMachineRewardWindow, mainCanvas ? &mainCanvas->transform() : nullptr);
    slotMachineRewardWindowB = &panel;
    wireButton(&panel, "bSpin", &SlotMachine::spinSlotMachine);
    SpinButton = childComponent<plat::Button>(&panel, "bSpin");
    goldenBarSpinButton = childComponent<EnabledImages>(childOf(&panel, "bSpin"), "GoldenBar");
    errorMesageSlotMachine = childOf(&panel, "iError");
    if (errorMesageSlotMachine) errorMesageSlotMachine->setActive(false);
    wireButton(&panel, "bUp", &SlotMachine::SetAwardUp);
    wireButton(&panel, "bDown", &SlotMachine::SetAwardDown);
    priceUpButt = childComponent<plat::Button>(&panel, "bUp");
    priceDownButt = childComponent<plat::Button>(&panel, "bDown");
    wireButton(&panel, "bAddsVideo", &SlotMachine::wachVideo);
    wachVideoButton = childComponent<plat::Button>(&panel, "bAddsVideo");
    wachVideoGoldenBar = childComponent<EnabledImages>(childOf(&panel, "bAddsVideo"), "GoldenBar");
    priceTextGold = childComponent<plat::Text>(&panel, "tPrice");
  }
  winLightsEf = childOf(slotMachineB.get(), "Area Light");
  // Must come after the panel is made, because it writes the awards into the panel's texts.
  SetAwordText();
  static constexpr std::string_view kReels[] = {"L", "M", "R"};
  // The order left, middle, right sets the index in rows, and linePays uses that index as the
  // column of a line. A reel that is not found leaves an empty entry.
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i] = childComponent<SlotMachineRow>(slotMachineB.get(), kReels[i]);
  anim = slotMachineB ? slotMachineB->getComponent<plat::Animator>() : nullptr;
  h->setWisibleBackButtonMainRow();
  if (priceTextGold) priceTextGold->setText(std::to_string(Price));
  setEnableddButtons(true);
  if (!audioSource) audioSource = getComponent<plat::AudioSource>();
  if (audioSource && !h->gameSettings.sound) audioSource->play();
}

void SlotMachine::update() {
  MainGameRuner* h = hub();
  if (!h) return;
  if (uiBuildingTimeC) {
    // closeScreens has to come first: it clears uiBuildingTimeC, so this branch is not entered
    // again in the next frame.
    if (h->buyedPlayingMachine) {
      // The hub finished the build on the wall clock while the building screen was open.
      closeScreens();
      showSlotMachine();
    } else if (buildingText) {
      auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(plat::WallClock::now() -
                                                                      h->buildingPlayMachineTimeUpgradeStart)
                         .count();
      buildingText->setText(TimeFormat::calculateTimeToStr(buildTimeInSec - elapsed + 1, true));
    }
  }
}

// The bet stays between 1 and kMaxBet, and a press at the limit only writes the same texts again.
// The awards follow because they are shown multiplied by the bet.
void SlotMachine::SetAwardUp() {
  if (Price < kMaxBet) ++Price;
  if (priceTextGold) priceTextGold->setText(std::to_string(Price));
  SetAwordText();
}

void SlotMachine::SetAwardDown() {
  if (Price > 1) --Price;
  if (priceTextGold) priceTextGold->setText(std::to_string(Price));
  SetAwordText();
}

// The panel's texts are named "1", "2" and so on, while awards starts at 0, hence the k - 1. A
// reward of 50 at a bet of 3 is shown as 150. Texts that are missing are passed over.
void SlotMachine::SetAwordText() {
  for (std::size_t k = 1; k <= awards.size(); ++k)
    if (auto* t = childComponent<plat::Text>(slotMachineRewardWindowB.get(), std::to_string(k)))
      t->setText(std::to_string(awards[k - 1].reward * Price));
}

void SlotMachine::spinSlotMachine() {
  MainGameRuner* h = hub();
  if (!h) return;
  // The bet of this spin is kept apart from Price, and winCheck pays by this value, not by what
  // the panel shows at that time.
  curentPrice = Price;
  if (wachVideoButton) wachVideoButton->setInteractable(h->canPlayAd);
  // A shortage ends here, before any gold is taken or a reel moves, and the message blinks.
  if (h->gold < curentPrice) {
    startRoutine(blinkGoldError());
    return;
  }
  // canSpin is false from the start of a spin until shortly after the last reel stops, canSpinWin
  // while a win waits to be collected. Both are needed, as the buttons become usable again before
  // a win is collected.
  if (!canSpin || !canSpinWin) return;
  playAudio(startSpinSound);
  setEnableddButtons(false);
  if (anim) anim->play("Armature|Spin");
  h->gold -= curentPrice;
  h->UpdateMoney();
  canSpin = false;
  rowsToFinish = 0;
  finnishRows = 0;
  // Counted in a loop of its own before any reel starts. A reel that reported its stop at once
  // would otherwise be compared with a count still growing and end the spin early.
  for (auto& row : rows)
    if (row) ++rowsToFinish;
  for (auto& row : rows)
    if (SlotMachineRow* r = row.get()) r->onStart(*this);
  playAudio(spiningSoud);
  // A machine without reels stops at once.
  if (rowsToFinish == 0) finishRow();
}

// Expected once for each reel counted in spinSlotMachine. With three reels the first two calls
// only play the sound, and the third starts the win check and the release of the buttons.
void SlotMachine::finishRow() {
  playAudio(stopRolSpinSound);
  if (++finnishRows < rowsToFinish) return;
  finnishRows = 0;
  startRoutine(winCheck());
  startRoutine(enableAfterStop());
}

// Gives one entry per line. An entry stays empty when a reel or its image is missing or the three
// symbols do not pay together; linePay is asked only for a paying combination, with the bet passed
// in.
std::array<std::optional<std::int32_t>, 5> SlotMachine::linePays(std::int32_t bet) const {
  std::array<std::optional<std::int32_t>, 5> pays;
  for (std::size_t l = 0; l < slotLines::kLines.size(); ++l) {
    const SlotMAchineRowInfo* s[3] = {};
    for (std::size_t r = 0; r < 3; ++r)
      s[r] = rows[r] ? rows[r]->getImageOnPosition(slotLines::kLines[l][r]) : nullptr;
    if (s[0] && s[1] && s[2] && slotLines::payingSymbol(s[0]->imageName, s[1]->imageName, s[2]->imageName))
      pays[l] = slotLines::linePay(awards, s[0]->imageName, s[1]->imageName, s[2]->imageName, bet);
  }
  return pays;
}

plat::Routine SlotMachine::winCheck() {
  // Waits one frame after the last stop before the reels' images are read.
  co_await plat::nextFrame();
  std::int32_t win = 0;
  bool anyLine = false;
  for (const std::optional<std::int32_t>& pay : linePays(curentPrice))
    if (pay) {
      // Kept apart from the sum, because a line can match and still pay 0: that gives light and
      // sound but no award window.
      anyLine = true;
      // Lines add up, so two lines paying 20 and 30 give one win of 50.
      win += *pay;
    }
  if (!anyLine) co_return;
  startRoutine(flashWinLight());
  playAudio(winSound);
  if (MainGameRuner* h = hub()) h->PlayCoinsSound();
  if (win <= 0) co_return;
  canSpinWin = false;
  // Stored before the wait below, so that Quit can pay the win even if its window has not appeared
  // yet.
  lastAward = win;
  co_await plat::waitSeconds(0.5f);
  // Tested again after the half second, because collectWin may have paid the win and set it to 0
  // in the meantime.
  if (lastAward <= 0 || !slotMachineAwardWinWindow) co_return;
  plat::GameObject& window =
      plat::instantiate(*slotMachineAwardWinWindow, mainCanvas ? &mainCanvas->transform() : nullptr);
  slotMachineAwardWinWindowB = &window;
  if (auto* t = childComponent<plat::Text>(&window, "tAward")) t->setText(std::to_string(lastAward));
  wireButton(&window, "bOK", &SlotMachine::onOKClickCloswWindow);
}

// Frees the buttons 0.2 seconds after the last stop whether or not there was a win. While a win is
// still open, canSpinWin goes on refusing a new spin.
plat::Routine SlotMachine::enableAfterStop() {
  co_await plat::waitSeconds(0.2f);
  setEnableddButtons(true);
  canSpin = true;
}

// Four rounds of 0.2 seconds on and 0.2 off take 1.6 seconds and end with the light off. The
// reference is tested at each step, since the light can go away during a wait.
plat::Routine SlotMachine::flashWinLight() {
  for (int i = 0; i < 4; ++i) {
    if (winLightsEf) winLightsEf->setActive(true);
    co_await plat::waitSeconds(0.2f);
    if (winLightsEf) winLightsEf->setActive(false);
    co_await plat::waitSeconds(0.2f);
  }
}

// Three rounds of 0.5 seconds shown and 0.4 hidden, 2.7 seconds in all. The panel may be closed
// and destroyed meanwhile, so the message is tested before each change.
plat::Routine SlotMachine::blinkGoldError() {
  for (int i = 0; i < 3; ++i) {
    if (errorMesageSlotMachine) errorMesageSlotMachine->setActive(true);
    co_await plat::waitSeconds(0.5f);
    if (errorMesageSlotMachine) errorMesageSlotMachine->setActive(false);
    co_await plat::waitSeconds(0.4f);
  }
}

void SlotMachine::onOKClickCloswWindow() {
  destroyShown(slotMachineAwardWinWindowB);
  collectWin();
}

// Shared by the OK button and Quit. It lifts the block on spinning even when there is nothing to
// pay, and hands a win to the hub's award queue without changing the gold itself.
void SlotMachine::collectWin() {
  canSpinWin = true;
  if (lastAward <= 0) return;
  if (MainGameRuner* h = hub()) h->addAnimationToQueue({animationsToPlay::Awards::gold, lastAward, ""});
  // Cleared after the hand-over, so that Quit after OK does not pay the same win twice.
  lastAward = 0;
}

void SlotMachine::setEnableddButtons(bool enabled) {
  MainGameRuner* h = hub();
  // The video button needs more than the others: the hub must also have an advert to play.
  bool video = enabled && h && h->canPlayAd;
  // The back button is hidden for as long as the controls are disabled, so it goes and returns
  // with each spin.
  if (h) h->HideBackButton(!enabled, false);
  for (auto* b : {SpinButton.get(), priceUpButt.get(), priceDownButt.get()})
    if (b) b->setInteractable(enabled);
  if (wachVideoButton) wachVideoButton->setInteractable(video);
  if (goldenBarSpinButton) goldenBarSpinButton->Enabled(enabled);
  if (wachVideoGoldenBar) wachVideoGoldenBar->Enabled(video);
}

// Called through the hub's canPlayAds event. It touches only the video button and its bar, so the
// spin and bet buttons keep the state the spin gave them.
void SlotMachine::EnableAdsButton() {
  MainGameRuner* h = hub();
  bool video = h && h->canPlayAd;
  if (wachVideoButton) wachVideoButton->setInteractable(video);
  if (wachVideoGoldenBar) wachVideoGoldenBar->Enabled(video);
}

void SlotMachine::wachVideo() {
  // The advert component pays the video's reward itself when the video finishes.
  if (AdvertHook* ads = AdvertHook::current())
    ads->PlayAd();
  else
    plat::Log::error("SlotMachine: no advert service to play a rewarded video");
  if (wachVideoButton) wachVideoButton->setInteractable(false);
  if (wachVideoGoldenBar) wachVideoGoldenBar->Enabled(false);
  if (MainGameRuner* h = hub()) {
    // With the flag down, the next setEnableddButtons call keeps the video button disabled until
    // the hub raises it again.
    h->canPlayAd = false;
    if (h->goldBonus2x) h->goldBonus2x->setActive(false);
  }
}

void SlotMachine::playAudio(const plat::AudioClip* clip) {
  MainGameRuner* h = hub();
  if (!audioSource) audioSource = getComponent<plat::AudioSource>();
  // A true gameSettings.sound silences the clip here, as it does for the sound started in
  // showSlotMachine. A missing clip, source or hub also means no sound, so callers can pass clips
  // that were not set.
  if (clip && audioSource && h && !h->gameSettings.sound) audioSource->playOneShot(*clip);
}
