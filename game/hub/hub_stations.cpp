// MainGameRuner: station levels and their level items, the upgrade covers and the upgrades and
// slot machine build finishing on the wall clock, and item builds completed when a station opens.

#include <chrono>

#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/date_time.h"
#include "game/profile/find.h"
#include "game/profile/formater.h"
#include "game/workshop/build_records.h"
#include "game/workshop/build_timing.h"
#include "game/workshop/mechanich_bench_sc.h"
#include "platform/scene/world.h"

using T = TransportData::dataTrasport;

namespace {

// The cast drops the fraction: 59.9 seconds count as 59, so an upgrade of 60 seconds is still
// running.
std::int64_t elapsedWhole(plat::TimePoint start, plat::TimePoint now) {
  return std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
}

void removeCover(plat::Ref<plat::GameObject>& cover) {
  if (cover) plat::World::current().destroy(*cover);
  cover.reset();
}

}  // namespace

void MainGameRuner::MechanicLevel(std::int32_t level) {
  // A lower level is ignored. The same level passes and looks its upgrade time up again.
  if (level < mechanicLevel) return;
  mechanicLevel = level;
  mechanicUpgradeTime = upgradeRow(true, level).TimeInSec;
}

void MainGameRuner::PartsLevel(std::int32_t level) {
  if (level < itemPartsLevel) return;
  itemPartsLevel = level;
  partsUpgradeTime = upgradeRow(false, level).TimeInSec;
}

// Each station's bench holds its own table of times and prices. Without the camera or the bench a
// default row comes back, so callers need no null check.
UpgradeTimeAndPrice MainGameRuner::upgradeRow(bool rifleStation, std::int32_t level) const {
  CameraControlMain* cam = camMain.get();
  MechanichBenchSc* bench =
      cam ? (rifleStation ? cam->mechanichBenchSc.get() : cam->partsBenchSc.get()) : nullptr;
  return bench ? bench->GetUpgradeTime(level) : UpgradeTimeAndPrice{};
}

void MainGameRuner::setVisibleItemsByLevel(bool visibleItemsFromMechanic, bool visible, bool hideAll) {
  plat::GameObject* station = visibleItemsFromMechanic ? mechanicStation.get() : partsStation.get();
  if (!station) return;
  plat::Transform* items = find::findChild("LevelItems", station->transform());
  if (!items) return;
  // Items are named after their level, starting at "2": at level 4 the loop touches 2, 3 and 4.
  // hideAll only widens the range to 2 through 10; visible still decides whether they are switched
  // on or off.
  std::int32_t last = hideAll ? 10 : (visibleItemsFromMechanic ? mechanicLevel : itemPartsLevel);
  for (std::int32_t n = 2; n <= last; ++n)
    if (plat::Transform* item = items->find(std::to_string(n))) item->object().setActive(visible);
}

// Made to be called again and again. True tells the caller to raise the level; the start time,
// passed by reference, is cleared in the same step, so the next call returns false until another
// upgrade starts. The wall clock decides, so time spent outside the game counts too.
bool MainGameRuner::runStationCover(plat::TimePoint& start, std::int32_t upgradeTime,
                                    plat::Ref<plat::GameObject>& cover, plat::GameObject* station,
                                    plat::Vec3 pos, plat::Vec3 scale, plat::Vec3 rot,
                                    std::string_view stationName) {
  plat::TimePoint now = plat::WallClock::now();
  bool running = start != kMinDateTime && elapsedWhole(start, now) < upgradeTime;
  if (running) {
    // The cover is made once, on the first call that finds the upgrade running, and hangs under
    // the station, so its position, scale and rotation are local to it.
    if (!cover && UpgradingCover && station) {
      plat::GameObject& c = plat::instantiate(*UpgradingCover, &station->transform());
      c.transform().setLocalPosition(pos);
      c.transform().setLocalScale(scale);
      c.transform().setLocalEulerAngles(rot);
      cover = &c;
    }
    return false;
  }
  // With neither a cover nor a start time nothing is under way. A start time without a cover goes
  // on, so an upgrade that ran out before any cover was made still finishes.
  if (cover) {
    removeCover(cover);
  } else if (start == kMinDateTime) {
    return false;
  }
  // The level rises once the player has left the station being upgraded.
  CameraControlMain* cam = camMain.get();
  // A start time that is still set survives this return, so a later call can finish the upgrade
  // once the player has left.
  if (cam && cam->getOpenStation() == stationName) return false;
  start = kMinDateTime;
  return true;
}

void MainGameRuner::setUpgradingCover() {
  if (runStationCover(partsTimeUpgradeStart, partsUpgradeTime, partsUpgradeC, partsStation.get(),
                      PartsUpgradeCoverPos, PartsUpgradeCoverScale, PartsUpgradeCoverRot, "BenchParts")) {
    // The level rises first because the two calls after it read it: one shows the items up to the
    // new level, the other saves that level with the start time already cleared.
    PartsLevel(itemPartsLevel + 1);
    setVisibleItemsByLevel(false, true, false);
    SaveStationData(true, false);
  }
  if (runStationCover(mechanicTimeUpgradeStart, mechanicUpgradeTime, mechanicUpgradeC, mechanicStation.get(),
                      mechanciUpgradeCoverPos, {1, 1, 1}, {}, "BenchWeaponCreft")) {
    // The same order as for the parts station: level, then items, then save.
    MechanicLevel(mechanicLevel + 1);
    setVisibleItemsByLevel(true, true, false);
    SaveStationData(true, true);
  }

  plat::TimePoint now = plat::WallClock::now();
  // A reference, so clearing it below clears the hub's own field before the saves.
  plat::TimePoint& start = buildingPlayMachineTimeUpgradeStart;
  if (start != kMinDateTime && elapsedWhole(start, now) < buildTimeInSecSlotMachine) {
    if (!playingMachineUpgrade && UpgradingCover && slotMachinePlace) {
      plat::GameObject& c = plat::instantiate(*UpgradingCover, &slotMachinePlace->transform());
      c.transform().setLocalPosition(playingMachineUpgradeCoverPos);
      c.transform().setLocalScale(playingMachineUpgradeCoverScale);
      c.transform().setLocalEulerAngles(playingMachineUpgradeCoverRot);
      playingMachineUpgrade = &c;
    }
    return;
  }
  // A sign still stands but the start time was cleared elsewhere: the sign goes and the state is
  // saved, without marking the machine as bought here.
  if (playingMachineUpgrade && start == kMinDateTime) {
    removeCover(playingMachineUpgrade);
    SaveDataToDBPlayingMachine();
    return;
  }
  // The build time has run out. The start is cleared so that this runs once, and
  // buyedPlayingMachine must be set before showSlotMachine, which returns at once without it.
  if (start != kMinDateTime) {
    removeCover(playingMachineUpgrade);
    start = kMinDateTime;
    buyedPlayingMachine = true;
    showSlotMachine();
    SaveData();
    SaveDataToDBPlayingMachine();
  }
}

void MainGameRuner::showSlotMachine() {
  if (!buyedPlayingMachine || !slotMachine || !slotMachinePlace) return;
  if (boxesOnGround && boxesOnGround->name() != "Boxes") return;  // the machine stands already
  if (boxesOnGround) plat::World::current().destroy(*boxesOnGround);
  plat::GameObject& machine = plat::instantiate(*slotMachine, &slotMachinePlace->transform());
  machine.transform().setLocalPosition({});
  if (plat::Transform* cam = find::findChild("WindowCam", machine.transform()))
    cam->object().setActive(false);
  // The field that held the boxes now holds the machine, and the name test above then stops a
  // second one. This relies on the slotMachine template not being named "Boxes".
  boxesOnGround = &machine;
}

// Removes only the sign. While the start time is set and the build still running, the next
// setUpgradingCover call puts a sign up again.
void MainGameRuner::destroySlotMachineUpgradingSign() { removeCover(playingMachineUpgrade); }

// startFrom picks the station: true for the mechanic station, false for parts. The station record
// is filled before SaveData is called, because that call names only the kind of save and passes no
// values.
void MainGameRuner::SaveStationData(bool boughtType, bool startFrom) {
  SaveDataC* ch = channel();
  if (!ch) return;
  if (startFrom) {
    ch->mechanicStation.updateData(mechanicLevel, mechanicTimeUpgradeStart, boughtType);
    ch->SaveData(T::UpdateMechanicStation);
  } else {
    ch->partsStation.updateData(itemPartsLevel, partsTimeUpgradeStart, boughtType);
    ch->SaveData(T::UpdatePartsStation);
  }
}

void MainGameRuner::checkAllObjectIfIsBuild() {
  // Through the queues, so the rows behind a finished build move up as they do on the bench.
  plat::TimePoint now = plat::WallClock::now();
  for (bool rifle : {true, false}) {
    buildRecords::completeFinishedBuilds(channel(), buildQueueOf(rifle), rifle, now);
    // Called after the finished builds are completed, and for both queues even when nothing in
    // them has finished.
    buildQueueChanged(rifle);
  }
}

// These three give the moment the work began, not the time left; with none running, kMinDateTime
// itself is formatted.
std::string MainGameRuner::upgradeMeTime() const { return Formater::FormatTime(mechanicTimeUpgradeStart); }
std::string MainGameRuner::upgradePaTime() const { return Formater::FormatTime(partsTimeUpgradeStart); }
std::string MainGameRuner::upgradePlayingMachineTime() const {
  return Formater::FormatTime(buildingPlayMachineTimeUpgradeStart);
}
