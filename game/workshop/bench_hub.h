#pragma once
// What the workshop benches ask of the hub they stand in: the purse, the sounds, the back control,
// the station levels and upgrade starts, the catalogues, the selected rifle and the two build
// queues. The hub sets itself current while its scene is loaded, so the slot reads empty after.

#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/game_settings.h"
#include "game/ui/current_hook.h"
#include "game/workshop/build_queue.h"
#include "game/workshop/item_info_component.h"
#include "platform/core/wall_clock.h"
#include "platform/scene/game_object.h"

class BenchHub {
 public:
  virtual ~BenchHub() = default;

  virtual std::int32_t& walletMoney() = 0;
  virtual std::int32_t& walletGold() = 0;
  virtual std::int32_t playerLevelNow() const = 0;
  virtual const GameSettings& hubSettings() const = 0;
  // Shows the purse and stores it in the record.
  virtual void UpdateMoney() = 0;
  virtual void PlayCoinsSound() = 0;
  virtual void PlayPressButtonAudio() = 0;
  virtual void PlayStartBuildingSound() = 0;
  virtual void PlayPutItemsOnGunSound() = 0;
  virtual void HideBackButton(bool hide, bool removeAllEvents) = 0;
  virtual void setWisibleBackButtonMainRow() = 0;
  virtual void setVisibleItemsByLevel(bool visibleItemsFromMechanic, bool visible, bool hideAll) = 0;
  virtual void SaveGuideInfo(bool save) = 0;
  // The panel every bench window is made under.
  virtual plat::GameObject* benchCanvas() = 0;

  // Reminders: a build or an upgrade that starts asks for a reminder when it will be done, and a
  // cancel, a skip or a finish asks for the reminders to be made again from what still runs. The
  // hub's reminders fill these in; a hub without them does nothing.
  virtual void scheduleWorkshopReminder(double /*seconds*/, const std::string& /*title*/,
                                        const std::string& /*text*/) {}
  virtual void rescheduleWorkshopReminders() {}
  // Stepping the tutorial back (after a cancelled build, when the build window closes); a hub
  // without a tutorial does nothing.
  virtual void ShowPrevGuideItem(const std::string& /*comeFrom*/, bool /*showNext*/,
                                 bool /*goBackToParent*/) {}

  // Station levels (a lower value is ignored), upgrade starts and the station row to the server.
  virtual std::int32_t stationLevel(bool rifleStation) const = 0;
  virtual void stationLevel(bool rifleStation, std::int32_t level) = 0;
  virtual plat::TimePoint& stationUpgradeStart(bool rifleStation) = 0;
  virtual void SaveStationData(bool boughtType, bool startFrom) = 0;

  // The catalogue of a kind (none: the rifles), in station-level order.
  virtual std::vector<plat::Ref<itemInfoComponent>>& catalogueOf(itemInfo::partsType kind) = 0;
  virtual itemInfoComponent* selectedRifle() const = 0;
  virtual void selectedRifle(itemInfoComponent* rifle) = 0;
  virtual BuildQueue& buildQueueOf(bool rifleStation) = 0;
  // The queue changed: the hub refreshes its lists of queued names.
  virtual void buildQueueChanged(bool rifleStation) = 0;

  static BenchHub* current() { return widgets::CurrentHook<BenchHub>::get(); }
  static void setCurrent(BenchHub* hub, const plat::Tracked* lifetime) {
    widgets::CurrentHook<BenchHub>::set(hub, lifetime);
  }
};
