// MainGameRuner: the local reminders scheduled anew at every hub start, and whenever the
// workshop changes a build: the three daily invitations, then one for each running item build,
// station upgrade and the slot machine build, due when it finishes.

#include <cmath>

#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
#include "game/hub/notification.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/date_time.h"
#include "game/workshop/build_timing.h"

namespace {

constexpr const char* kDailyTitle = "Hey sniper! \xF0\x9F\x98\x8E";
constexpr const char* kDailyText = "Collect your Reward NOW! Don't miss out.";

// Compares the scene object's name, not the shown info.name, and returns the first match or null.
itemInfoComponent* byName(const std::vector<plat::Ref<itemInfoComponent>>& catalogue, std::string_view name) {
  for (const auto& item : catalogue)
    if (item && item->object().name() == name) return item.get();
  return nullptr;
}

void itemReminder(const itemInfoComponent& item, plat::TimePoint start, plat::TimePoint now) {
  // A queued row that has not started yet finishes at no known time: no reminder for it.
  if (start == kMinDateTime) return;
  Notification::sendNotification(buildTiming::remainingSeconds(start, item.info.timeToBuildInSec, now),
                                 "Item build finished!", "Item " + item.info.name + " build finished!");
}

}  // namespace

void MainGameRuner::DailyNotificationsRescheduleEveryLogIn() {
  // In seconds: 14, 24 and 48 hours from now.
  for (std::int64_t delay : {50400, 86400, 172800})
    Notification::sendNotification(delay, kDailyTitle, kDailyText);
}

void MainGameRuner::RescheduleNotifications() {
  // Clearing comes before the switch is tested, so turning reminders off also drops those already
  // scheduled, and a repeated call leaves no doubles.
  Notification::RemoveAllNotifications();
  // The reminder switch stops every reminder, the daily invitations too.
  if (gameSettings.notifications) return;
  // The invitations need neither channel nor camera, so they are scheduled before either is looked
  // up.
  DailyNotificationsRescheduleEveryLogIn();

  SaveDataC* ch = channel();
  CameraControlMain* cam = camMain.get();
  bool mechanicBench = cam && cam->mechanicBanchCam;
  bool partsBench = cam && cam->partsBanchCam;
  plat::TimePoint now = plat::WallClock::now();
  if (ch && mechanicBench)
    for (const std::string& name : getBuildQueue(true))
      if (itemInfoComponent* item = byName(loadGun, name))
        for (const MechanicQueue& row : ch->mechanicStation.MechanicQueue)
          if (row.name == name) {
            itemReminder(*item, row.startBuild, now);
            break;
          }
  if (ch && partsBench)
    for (const std::string& name : getBuildQueue(false)) {
      itemInfoComponent* item = nullptr;
      // A part may come from any of four catalogues. The first hit is kept, so this order decides
      // when two catalogues share a name.
      for (auto* catalogue : {&loadMag, &loadScope, &loadBullet, &loadBipod})
        if (!item) item = byName(*catalogue, name);
      if (!item) continue;
      for (const PartsQueue& row : ch->partsStation.partsQueue)
        if (row.sitemName == name) {
          itemReminder(*item, row.startBuild, now);
          break;
        }
    }
  // kMinDateTime stands for no upgrade running. Without this test the remaining time would be
  // worked out from a start that never happened.
  if (mechanicTimeUpgradeStart != kMinDateTime && mechanicBench)
    Notification::sendNotification(
        buildTiming::remainingSeconds(mechanicTimeUpgradeStart, mechanicUpgradeTime, now),
        "Upgrade finished!", "Mechanic upgrade finished!");
  if (partsTimeUpgradeStart != kMinDateTime && partsBench)
    Notification::sendNotification(
        buildTiming::remainingSeconds(partsTimeUpgradeStart, partsUpgradeTime, now), "Upgrade finished!",
        "Parts upgrade finished!");
  // The slot machine has its own camera condition and does not depend on either bench or on the
  // channel.
  if (buildingPlayMachineTimeUpgradeStart != kMinDateTime && cam && cam->playingMachineCam)
    Notification::sendNotification(
        buildTiming::remainingSeconds(buildingPlayMachineTimeUpgradeStart, buildTimeInSecSlotMachine, now),
        "Slot machine build finished!", "Now you can get awards.");
}

// Adds a single reminder and leaves those already scheduled in place, unlike
// RescheduleNotifications.
void MainGameRuner::scheduleWorkshopReminder(double seconds, const std::string& title,
                                             const std::string& text) {
  // A true setting means reminders are off, as in RescheduleNotifications.
  if (gameSettings.notifications) return;
  // Rounds to the nearest whole second, so 89.5 becomes 90.
  Notification::sendNotification(std::llround(seconds), title, text);
}
