/*
 * Holds the day's goals and takes them from drawing or saved text through payout to the two
 * windows that list them. Payment happens in SetStarColor, which runs when a set is drawn and when
 * the hub is bound; loading saved text alone pays nothing. The windows share the hub's back
 * button, so each step between them rewires it to the next way back. Won runs are counted in the
 * static carried list, not in the component's own set.
 */
#include "game/hub/daily_missions.h"

#include <algorithm>

#include "game/hub/daily_mission_window.h"
#include "game/hub/main_game_runer.h"
#include "game/profile/static_value.h"
#include "game/profile/text_fields.h"
#include "game/ui/widget_tree.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

namespace {

void setText(plat::GameObject& row, std::string_view child, std::string text) {
  if (auto* t = widgets::findChildComponent<plat::Text>(row, child)) t->setText(std::move(text));
}

// Translates by name, so the two enums do not need matching numbers. Money leaves the switch and
// shares the final return, which also covers a value outside the enum.
animationsToPlay::Awards awardKind(DailyMissionsCretor::Awards a) {
  switch (a) {
    case DailyMissionsCretor::Awards::gold:
      return animationsToPlay::Awards::gold;
    case DailyMissionsCretor::Awards::xp:
      return animationsToPlay::Awards::xp;
    case DailyMissionsCretor::Awards::money:
      break;
  }
  return animationsToPlay::Awards::money;
}

}  // namespace

void DailyMissions::visitFields(plat::FieldVisitor& v) {
  v("noMissionsColor", noMissionsColor)("MissionsColor", MissionsColor)("dailiyMissions", dailiyMissions)(
      "missionRow", missionRow)("missionFullScrean", missionFullScrean)("missionFullScreanRow",
                                                                        missionFullScreanRow)("star", star);
}

void DailyMissions::awake() {
  if (!star)
    if (auto* s = widgets::findChildComponent<plat::Image>(object(), "Star")) star = s;
}

// Replaces the whole set, including the progress on the old goals.
void DailyMissions::GenerateDayliMissions() {
  missions.clear();
  int count = plat::Random::range(1, 2);
  for (int i = 0; i < count; ++i) {
    int type = 0;
    auto taken = [&](int t) {
      return std::any_of(missions.begin(), missions.end(),
                         [t](const DailyMissionsCretor& m) { return int(m.missionsType) == t; });
    };
    // Draws again until the type is not yet in the set. This ends because at most one of the seven
    // types is taken when the second goal is drawn.
    do type = plat::Random::range(0, 6);
    while (taken(type));
    missions.push_back(DailyMissionsCretor().cretatMission(type));
  }
  // Fresh goals have progress 0 and a target of at least 1, so this call pays nothing and only
  // colours the star.
  SetStarColor();
  // Windows open over the hub show the new set at once.
  if (missionFullScreanB || dailiyMissionsB) refreshMissionDailyFullScrean();
}

// Goals completed while no hub was bound are paid here, because SetStarColor passes over them
// until runner is set.
void DailyMissions::SetMissions(plat::GameObject* c, MainGameRuner* r) {
  canvas = c;
  runner = r;
  SetStarColor();
}

// Adds to the present set without clearing it, so loading the same text twice would list its goals
// twice. The star is not updated; that waits for the binding overload.
void DailyMissions::SetMissions(std::string_view text) {
  if (text.empty()) return;
  for (const std::string& piece : textFields::split(text, ';')) {
    if (auto m = DailyMissionsCretor::SetMission(piece))
      missions.push_back(*m);
    else
      plat::Log::error("daily missions: a saved goal is not readable and is left out: \"" + piece + "\"");
  }
}

void DailyMissions::SetStarColor() {
  // An empty set does not count as finished, so the star then takes MissionsColor.
  bool allDone = !missions.empty();
  for (DailyMissionsCretor& m : missions) {
    // Progress at or above the target counts as complete; a saved goal at 4 of 3 is therefore paid
    // as well.
    if (m.missionsToFinishAchvedNum < m.missionsToFinishNum) {
      allDone = false;
      continue;
    }
    if (m.awardGiven != 0) continue;
    MainGameRuner* hub = runner.get();
    if (!hub) continue;  // paid once the hub is bound
    hub->addAnimationToQueue({awardKind(m.awards), m.awardNum, ""});
    // The small window opens (once, however many goals are paid) and holds the hub's input.
    hub->showDailyMissions();
    // Marked before the save, so a save that writes this set stores the goal as paid and a later
    // load does not pay it again.
    m.awardGiven = 1;
    hub->SaveData();
  }
  if (star) star->color = allDone ? noMissionsColor : MissionsColor;
}

void DailyMissions::destroyRows(std::vector<plat::Ref<plat::GameObject>>& rows) {
  for (auto& r : rows)
    if (r) plat::World::current().destroy(*r);
  rows.clear();
}

// Makes the given method the one action of the hub's back button. Earlier handlers are removed, so
// the latest call decides what back does; without a bound hub or its button nothing changes.
void DailyMissions::wireBack(void (DailyMissions::*action)()) {
  MainGameRuner* hub = runner.get();
  if (!hub || !hub->backButton) return;
  if (auto* b = hub->backButton->getComponent<plat::Button>()) {
    b->onClick.removeAll();
    // The handler sits on the hub's button, not on this component, so it holds a reference and
    // tests it at each tap instead of capturing this.
    plat::Ref<DailyMissions> me = this;
    b->onClick.add([me, action] {
      if (DailyMissions* d = me.get()) (d->*action)();
    });
  }
}

// Rebuilds the small window's list from the set. When that window is not on screen there is no
// parent object, and only the old row references are cleared.
void DailyMissions::fillSmallRows() {
  destroyRows(missionRows);
  if (!missionsShowWindow || !missionRow) return;
  for (const DailyMissionsCretor& m : missions) {
    plat::GameObject& row = plat::instantiate(*missionRow, &missionsShowWindow->transform());
    setText(row, "MissionName", m.shownTitle());
    setText(row, "NumMission", m.progressText());
    if (auto* bar = widgets::findChildComponent<plat::Image>(row, "barMission"))
      bar->setFillAmount(m.progressFill());
    missionRows.emplace_back(&row);
  }
}

bool DailyMissions::ShowMissions(plat::GameObject* c, MainGameRuner* r) {
  if (dailiyMissionsB) return false;
  canvas = c;
  runner = r;
  if (!dailiyMissions || !canvas) {
    plat::Log::error("daily missions: no window template or canvas");
    return false;
  }
  plat::GameObject& window = plat::instantiate(*dailiyMissions, &canvas->transform());
  dailiyMissionsB = &window;
  // Found before the rows are filled, because fillSmallRows puts them under this object and makes
  // none without it.
  missionsShowWindow = widgets::findChild(window, "MissionBackground");
  fillSmallRows();
  if (auto* b = widgets::findChildComponent<plat::Button>(window, "Background")) {
    plat::Ref<DailyMissions> me = this;
    b->onClick.add([me] {
      if (me) me->OpenMissionFullScrean();
    });
  }
  if (MainGameRuner* hub = runner.get()) {
    hub->HideBackButton(false, true);
    wireBack(&DailyMissions::destroyMissionWindow);
    hub->SettingsButtonGroupVisible(false);
  }
  return true;
}

void DailyMissions::destroyMissionWindow() {
  if (!canCloseWindow) return;
  destroyRows(missionRows);
  // Both references are reset after the destroy: ShowMissions refuses to open while
  // dailiyMissionsB is set, and fillSmallRows builds under missionsShowWindow.
  if (dailiyMissionsB) plat::World::current().destroy(*dailiyMissionsB);
  dailiyMissionsB.reset();
  missionsShowWindow.reset();
  if (MainGameRuner* hub = runner.get()) {
    // The settings control is usable again once the window is gone (writing true would leave it
    // dead until something else revived it).
    hub->SettingsButtonEnabled(false);
    hub->HideBackButton(true, true);
    hub->SettingsButtonGroupVisible(true);
    hub->alowRotateCam();
  }
}

void DailyMissions::OpenMissionFullScrean() {
  if (!missionFullScrean || !canvas) return;
  // A full-screen window already on screen is used again and just filled anew.
  if (!missionFullScreanB) missionFullScreanB = &plat::instantiate(*missionFullScrean, &canvas->transform());
  if (auto* w = missionFullScreanB->getComponent<DailyMissionWindow>()) {
    // The window's own row template takes precedence; this component's template only fills the
    // gap.
    if (!w->missionFullScreanRow) w->missionFullScreanRow = missionFullScreanRow;
    w->showMissionsOnFullScrean(missions, this);
  }
  if (MainGameRuner* hub = runner.get()) {
    hub->setWisibleBackButtonMainRow();
    hub->HideBackButton(false, false);
    wireBack(&DailyMissions::CallBackButton);
    hub->SettingsButtonGroupVisible(false);
  }
  // The small window is hidden, not destroyed, so going back can show it again. Its reference
  // stays set, and ShowMissions keeps returning false meanwhile.
  if (dailiyMissionsB) dailiyMissionsB->setActive(false);
}

void DailyMissions::CallBackButton() {
  if (missionFullScreanB)
    if (auto* w = missionFullScreanB->getComponent<DailyMissionWindow>()) w->destroyRows();
  // While this is false destroyMissionWindow returns at once, so the newly wired back action
  // cannot close the small window in the middle of the swap.
  canCloseWindow = false;
  wireBack(&DailyMissions::destroyMissionWindow);
  if (dailiyMissionsB) dailiyMissionsB->setActive(true);
  if (missionFullScreanB) plat::World::current().destroy(*missionFullScreanB);
  missionFullScreanB.reset();
  canCloseWindow = true;
}

void DailyMissions::refreshMissionDailyFullScrean() {
  // The small rows are rebuilt even while their window is hidden behind the full-screen one, so
  // they are current when the player goes back.
  fillSmallRows();
  if (!missionFullScreanB) return;  // only the small window is up
  if (auto* w = missionFullScreanB->getComponent<DailyMissionWindow>()) {
    w->destroyRows();
    w->showMissionsOnFullScrean(missions, this);
  }
}

void DailyMissions::installProgressReceiver() { DailyMissionProgress::receiver() = &advanceCarried; }

// One run can advance several goals, each by one. A goal at 2 of 3 becomes 3 of 3 and then stays
// there. Nothing is paid here; awardGiven is left for SetStarColor.
void DailyMissions::advanceCarried(const WonRunFacts& facts) {
  for (DailyMissionsCretor& m : StaticValue::dailyMissionInfoStatic)
    if (m.missionsToFinishAchvedNum < m.missionsToFinishNum &&
        dailyMissionAdvances(m.missionsType, m.missionInfo, facts))
      ++m.missionsToFinishAchvedNum;
}
