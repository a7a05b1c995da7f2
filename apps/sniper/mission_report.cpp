/*
 * Prints timed lines to a stream by subscribing handlers to the events of the mission's runner,
 * rifle and popup list. attach() runs in the constructor and again at each afterRoutines call: it
 * compares what the world holds now with the stored Refs and subscribes to whatever is new. The
 * handlers turn event arguments and current state into text and pass it to line(), which adds the
 * clock time. They capture this, so the report has to stay alive as long as those events can fire.
 */
#include "mission_report.h"

#include <array>
#include <cstdio>
#include <functional>

#include "game/mission/control_camera.h"
#include "game/mission/mission_view.h"
#include "game/targets/target2.h"
#include "platform/ui/graphic.h"

namespace {
// Indexed by the value of GameRunner::objectiveState, so the order of the words must follow it.
constexpr std::array<const char*, 3> kObjectiveState = {"open", "ticked", "failed"};
constexpr std::array<const char*, 4> kPart = {"head", "body", "arms", "legs"};

const char* roleName(targetStat::targetPosition role) {
  switch (role) {
    case targetStat::targetPosition::target:
      return "target";
    case targetStat::targetPosition::bodyguard:
      return "bodyguard";
    case targetStat::targetPosition::civilian:
      break;
  }
  return "civilian";
}

std::string objectiveLine(const GameRunner& runner, int index) {
  return "objective " + std::string(kObjectiveState[std::size_t(runner.objectiveState(index))]) + ": " +
         runner.objectiveText(index);
}

// Every shown text below root, in hierarchy order.
void shownTexts(plat::GameObject& root,
                const std::function<void(plat::GameObject&, const std::string&)>& fn) {
  // A child is reported before its own children, and an inactive child hides its whole subtree.
  // The root's own text and active state are not looked at.
  for (int i = 0; i < root.transform().childCount(); ++i) {
    plat::GameObject& c = root.transform().child(i).object();
    if (!c.activeSelf()) continue;
    if (auto* t = c.getComponent<plat::Text>(); t && !t->text().empty()) fn(c, t->text());
    shownTexts(c, fn);
  }
}
}  // namespace

MissionReport::MissionReport(plat::World& world, std::ostream& out) : world_(world), out_(out) { attach(); }

void MissionReport::line(const std::string& text) {
  char time[32];
  // The time is padded to seven characters so the texts line up: 12.34 becomes "  12.34 s  ".
  std::snprintf(time, sizeof time, "%7.2f s  ", world_.clock().time);
  out_ << time << text << '\n';
  out_.flush();
}

void MissionReport::attach() {
  GameRunner* runner = GameRunner::curent();
  if (!runner) runner = world_.findObjectOfType<GameRunner>();
  // Comparing with the stored runner keeps the handlers from being added again on later frames,
  // which would print an event several times.
  if (runner && runner != runner_.get()) {
    runner_ = runner;
    objectivesShown_ = false;
    listenToRunner(*runner);
    // A new run brings its own view and popups.
    if (GetedPointstSc* popups = world_.findObjectOfType<GetedPointstSc>();
        popups && popups != popups_.get()) {
      popups_ = popups;
      listenToPopups(*popups);
    }
  }
  // The objectives are laid out as the runner starts.
  if (runner_ && !objectivesShown_ && !runner_->missionAchived.empty()) {
    objectivesShown_ = true;
    for (int i = 0; i < int(runner_->missionAchived.size()); ++i) line(objectiveLine(*runner_, i));
  }
  // The gun is checked apart from the runner, so a rifle that appears or changes in mid-run is
  // picked up too. A gun that is not a gunScript is passed over.
  if (MissionView* view = MissionView::current())
    if (auto* rifle = dynamic_cast<gunScript*>(view->gun()); rifle && rifle != rifle_.get()) {
      rifle_ = rifle;
      listenToRifle(*rifle);
    }
}

void MissionReport::listenToRunner(GameRunner& runner) {
  plat::Ref<GameRunner> self(&runner);
  runner.onObjectiveChanged.add([this, self](int index) {
    if (self) line(objectiveLine(*self, index));
  });
  // A part outside 0 to 3 leaves the body part out: for a target, part 0 gives "dies (target,
  // head)" and part -1 gives "dies (target)".
  runner.onPersonDied.add([this](Target2& person, int part) {
    std::string how =
        part >= 0 && part < int(kPart.size()) ? std::string(", ") + kPart[std::size_t(part)] : "";
    line(person.object().name() + " dies (" + roleName(person.targStatusInGame) + how + ")");
  });
  runner.onAlarm.add(
      [this](Target2& caller) { line("alarm: " + caller.object().name() + " called the bodyguards"); });
  runner.onCountDown.add([this](bool lost) {
    line(std::string("count-down to the end: the mission is ") + (lost ? "lost" : "won"));
  });
  runner.onEndWindow.add([this, self] {
    if (self) reportEndWindow(*self);
  });
}

void MissionReport::listenToRifle(gunScript& rifle) {
  plat::Ref<gunScript> self(&rifle);
  rifle.onFired.add([this, self] {
    if (!self) return;
    line("shot " + rifleName() + ", " + std::to_string(self->bulletsInGun) + " left in the magazine, " +
         std::to_string(self->availableBullets) + " in reserve");
  });
  rifle.onReloaded.add([this, self] {
    if (!self) return;
    line("reload: " + std::to_string(self->bulletsInGun) + " in the magazine, " +
         std::to_string(self->availableBullets) + " in reserve");
  });
  rifle.onHit.add([this](plat::GameObject& part, Target2* person) {
    if (person) {
      line("hit " + person->object().name() + " " + part.name());
      return;
    }
    // A part "Pane" tagged "Glass" prints as "hit object Pane (Glass)"; an empty or "Untagged" tag
    // adds nothing.
    std::string tag = part.tag();
    line("hit object " + part.name() + (tag.empty() || tag == "Untagged" ? "" : " (" + tag + ")"));
  });
}

void MissionReport::listenToPopups(GetedPointstSc& popups) {
  popups.onShown.add([this](const std::string& text) { line("popup \"" + text + "\""); });
  popups.onDropped.add(
      [this](const std::string& text) { line("popup dropped (three shown): \"" + text + "\""); });
}

void MissionReport::reportEndWindow(GameRunner& runner) {
  bool won = runner.runResult == GameRunner::runEnd::won;
  std::string window = won ? "won window" : "lost window";
  if (!runner.tempGameOverScrean) {
    line(window + " (the map has none)");
    return;
  }
  line(window);
  // A button's label is named after its button.
  shownTexts(*runner.tempGameOverScrean, [&](plat::GameObject& o, const std::string& text) {
    plat::GameObject* parent = o.parentObject();
    // A child "Text" reading "Again" under a button "Restart" prints as "  Restart: Again".
    const std::string& name = o.name() == "Text" && parent ? parent->name() : o.name();
    line("  " + name + ": " + text);
  });
}

std::string MissionReport::rifleName() const {
  // The name of the view's rifle item comes first, then the name of the gun's scene object, and
  // the plain word "rifle" when neither is there.
  if (auto* view = dynamic_cast<ControlCamera*>(MissionView::current()); view && view->rifle)
    if (!view->rifle->name.empty()) return view->rifle->name;
  return rifle_ ? rifle_->object().name() : std::string("rifle");
}
