/*
 * Builds the full-screen list of daily goals and runs the countdown below it. Showing a set clears
 * the old rows, makes one row per goal and restarts the countdown routine. When the time runs out,
 * the routine calls the hub's daily check, which can lead back here through the owner with a new
 * set.
 */
#include "game/hub/daily_mission_window.h"

#include <chrono>

#include "game/hub/daily_missions.h"
#include "game/hub/hub_rules.h"
#include "game/hub/main_game_runer.h"
#include "game/profile/time_format.h"
#include "game/ui/widget_tree.h"
#include "platform/core/wall_clock.h"
#include "platform/scene/world.h"

namespace {
// A row template may leave out the named child or its text; that part of the row is then skipped.
void setText(plat::GameObject& row, std::string_view child, std::string text) {
  if (auto* t = widgets::findChildComponent<plat::Text>(row, child)) t->setText(std::move(text));
}
}  // namespace

void DailyMissionWindow::visitFields(plat::FieldVisitor& v) {
  v("iGold", iGold)("iMoney", iMoney)("iXp", iXp)("missionFullScreanRow", missionFullScreanRow)(
      "tiTimeToNextMisson", tiTimeToNextMisson);
}

void DailyMissionWindow::destroyRows() {
  for (auto& r : missionsFullScrean)
    if (r) plat::World::current().destroy(*r);
  missionsFullScrean.clear();
}

void DailyMissionWindow::showMissionsOnFullScrean(const std::vector<DailyMissionsCretor>& missions,
                                                  DailyMissions* owner) {
  parent = owner;
  // The method also runs on a window that already shows a set, so without this the new rows would
  // be added after the old ones.
  destroyRows();
  plat::GameObject* group = widgets::findChild(object(), "GroupMission");
  // With no group or no row template the list stays empty, but the countdown below still starts.
  if (group && missionFullScreanRow)
    for (const DailyMissionsCretor& m : missions) {
      plat::GameObject& row = plat::instantiate(*missionFullScreanRow, &group->transform());
      setText(row, "Title", m.shownTitle());
      setText(row, "NumMission", m.progressText());
      setText(row, "RewardNumber", "x " + std::to_string(m.awardNum));
      if (auto* bar = widgets::findChildComponent<plat::Image>(row, "barMission"))
        bar->setFillAmount(m.progressFill());
      if (auto* img = widgets::findChildComponent<plat::Image>(row, "RewardImg"))
        img->sprite = m.awards == DailyMissionsCretor::Awards::gold ? iGold
                      : m.awards == DailyMissionsCretor::Awards::xp ? iXp
                                                                    : iMoney;
      missionsFullScrean.emplace_back(&row);
    }
  if (!tiTimeToNextMisson)
    if (auto* t = widgets::findChildComponent<plat::Text>(object(), "TimeToNextMission"))
      tiTimeToNextMisson = t;
  // The earlier routine is stopped before its handle is replaced, so two countdowns do not write
  // to the same label. Clearing the flag lets the new one ask for a check of its own.
  countdown_.stop();
  refreshed = false;
  countdown_ = startRoutine(printTextToNextMission());
}

std::string DailyMissionWindow::countdownText(std::int64_t secondsLeft) {
  // A boundary already passed is shown as zero. For 3725 seconds the split gives 1 hour, 2 minutes
  // and 5 seconds, and the text ends in ":5".
  if (secondsLeft < 0) secondsLeft = 0;
  auto hours = int(secondsLeft / 3600), minutes = int(secondsLeft / 60 % 60), seconds = int(secondsLeft % 60);
  return std::string(missionDayliTextMissionIn) + " " + TimeFormat::calculateTimeToClockStr(hours, minutes) +
         ":" + std::to_string(seconds);
}

plat::Routine DailyMissionWindow::printTextToNextMission() {
  // Without a label the routine ends after a short wait, so such a window does not ask for the
  // daily check either.
  if (!tiTimeToNextMisson) {
    co_await plat::waitRealSeconds(0.1f);
    co_return;
  }
  while (true) {
    // One clock with the hub's daily check: its UTC now, counting to the same day boundary.
    MainGameRuner* hub = MainGameRuner::self();
    // With no hub the value stays 0: the label shows zero and the check below is skipped.
    std::int64_t left = 0;
    if (hub)
      left = std::chrono::duration_cast<std::chrono::seconds>(hubRules::nextDay(hub->lastLogin) -
                                                              plat::WallClock::now())
                 .count();
    // The flag is raised before the call and lowered after the five-second wait, so this routine
    // asks at most once per wait. If the boundary has still not moved by then, the loop asks
    // again.
    if (hub && left <= 0 && !refreshed) {
      refreshed = true;
      // The hub's own check makes the new set (after the daily bonus check), moves the last
      // sign-in and saves; the set rebuilds both windows, this one included.
      hub->CheckDayliMissions(true);
      co_await plat::waitRealSeconds(5);
      refreshed = false;
      continue;
    }
    if (tiTimeToNextMisson) tiTimeToNextMisson->setText(countdownText(left));
    co_await plat::waitRealSeconds(1);
  }
}
