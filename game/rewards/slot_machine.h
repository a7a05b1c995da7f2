#pragma once
// The hub's slot machine, on the hub's slot machine camera. Before it can be played it is built:
// bought with money, waited for on the wall clock (or skipped with gold), and cancelled with a
// full refund. Built, it takes a bet of 1 to 10 gold a spin, turns its three reels and pays in
// gold for each of its five lines that wins, the win counted into the hub's gold after the win
// window's OK.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/hub/slot_machine_links.h"
#include "game/rewards/slot_machine_row.h"
#include "game/rewards/slot_machine_symbols.h"
#include "game/ui/enabled_images.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/time/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class MainGameRuner;

class SlotMachine : public plat::ComponentT<SlotMachine>, public SlotMachineLinks {
 public:
  static constexpr std::string_view kTypeName = "SlotMachine";
  static constexpr std::int32_t kMaxBet = 10;
  static constexpr std::int32_t kMinBuildLevel = 3;

  std::int32_t buildTimeInSec = 0;
  std::int32_t finnishRows = 0;
  plat::Ref<MainGameRuner> runner;
  plat::Ref<plat::GameObject> uiBuilding, uiBuildingTime, slotMachineRewardWindow, slotMachineAwardWinWindow,
      slotMachine;
  std::vector<SlotMAchineRewards> awards;
  plat::Ref<plat::GameObject> seftyWindow;
  const plat::AudioClip* startSpinSound = nullptr;
  const plat::AudioClip* winSound = nullptr;
  const plat::AudioClip* spiningSoud = nullptr;
  const plat::AudioClip* stopRolSpinSound = nullptr;
  std::array<plat::Ref<SlotMachineRow>, 3> rows;
  plat::Ref<plat::GameObject> mainCanvas;
  plat::Ref<plat::GameObject> uiBuildingC, uiBuildingTimeC;
  plat::Ref<plat::Text> buildingText;
  plat::Ref<plat::GameObject> errorMesageT;
  plat::Ref<plat::GameObject> slotMachineB;
  plat::Ref<plat::GameObject> slotMachineRewardWindowB;
  plat::Ref<plat::GameObject> winLightsEf;
  plat::Ref<plat::GameObject> slotMachineAwardWinWindowB;
  plat::Ref<plat::GameObject> errorMesageSlotMachine;
  plat::Ref<plat::Text> priceTextGold;
  plat::Ref<plat::Button> SpinButton, priceUpButt, priceDownButt, wachVideoButton;
  plat::Ref<EnabledImages> goldenBarSpinButton, wachVideoGoldenBar;
  std::int32_t buildPrice = 5500;
  std::int32_t buildPriceinGold = 2300;
  bool canSpinWin = true;
  bool canSpin = true;
  plat::Ref<plat::Animator> anim;
  std::int32_t curentPrice = 1;
  std::int32_t Price = 1;
  plat::Ref<plat::GameObject> saft;
  std::int32_t lastAward = 0;
  std::int32_t rowsToFinish = 3;
  plat::Ref<plat::AudioSource> audioSource;

  void visitFields(plat::FieldVisitor& v) override;
  void update() override;
  void onDestroy() override;

  // SlotMachineLinks.
  void onStart(std::int32_t buildTime) override;
  void Quit() override;

  // Building.
  void buySlotMachine();
  void setBuildingTime();
  void ConfirmCancel();
  void Yse();
  void cancel();
  void ConfirmFastBuild();
  void fastBuildMachine();

  // Playing.
  void showSlotMachine();
  void spinSlotMachine();
  void SetAwardUp();
  void SetAwardDown();
  void SetAwordText();
  void onOKClickCloswWindow();
  void finishRow();
  void setEnableddButtons(bool enabled);
  // On the hub's canPlayAds: the video button and its gold bar follow the hub's canPlayAd.
  void EnableAdsButton();
  // "bAddsVideo": starts a rewarded video and takes the offer away until the hub finds another.
  void wachVideo();
  void playAudio(const plat::AudioClip* clip);
  // What the reels show now at a bet, line by line: the pay of a winning line (0 for a symbol
  // without a pay-table row), none for a losing one.
  std::array<std::optional<std::int32_t>, 5> linePays(std::int32_t bet) const;

 private:
  void askFirst(const char* question, void (SlotMachine::*onYes)());
  MainGameRuner* hub();
  void showBuyOffer();
  void closeScreens();
  void wireButton(plat::GameObject* root, std::string_view child, void (SlotMachine::*action)());
  void collectWin();
  plat::Routine hideAfter(plat::Ref<plat::GameObject> shown, float seconds);
  plat::Routine blinkGoldError();
  plat::Routine flashWinLight();
  plat::Routine winCheck();
  plat::Routine enableAfterStop();

  // The hub whose canPlayAds this machine listens to, and its handler there.
  plat::Ref<MainGameRuner> adsHub_;
  int adsHandler_ = 0;
};
