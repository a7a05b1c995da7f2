/*
 * Runs the tutorial as an ordered list of steps, with finsihedGuideNum as the index of the current
 * one. A click name comes in through showNextArrow, which marks the current step when the name
 * matches, moves on and has ShowArrowOnScreen build the next hint; showPrevGuideItem goes the
 * other way. Whatever is on screen is held in the ...OnScreen references and PrivacyWindowB.
 * Dialogs lock the hub's input through holdInput and give it back after a delay through
 * releaseInputLater. Changed progress is saved by one routine at a time.
 */
#include "game/tutorial/guide.h"

#include <algorithm>

#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
#include "game/tutorial/edge_arrow.h"
#include "game/ui/widget_tree.h"
#include "platform/net/http_system.h"
#include "platform/render/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

using Kind = InfoOfButtonToClick::guideItemToshow;

namespace {

constexpr std::string_view kKindNames[] = {"okButtonOnDialog", "arrow",        "box",
                                           "touchAndMove",     "none",         "okButtonOnDialogMidle",
                                           "ChoseScope",       "PrivacyWindow"};
constexpr std::string_view kSideNames[] = {"up", "left", "down", "right"};

// The first object of that name below root that is on screen, else the first hidden one: a screen
// may keep a second, hidden copy of a control.
plat::GameObject* findPreferActive(const plat::GameObject& root, std::string_view name) {
  // Depth first: an active match ends the search at once, while the first hidden one is only
  // remembered until the whole subtree has been seen.
  plat::GameObject* hidden = nullptr;
  const plat::Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    plat::GameObject& child = t.child(i).object();
    if (!child.alive()) continue;
    if (child.name() == name) {
      if (child.activeInHierarchy()) return &child;
      if (!hidden) hidden = &child;
    }
    // The recursive call may itself return a hidden match, so the result is tested again before it
    // is allowed to end the search.
    if (plat::GameObject* found = findPreferActive(child, name)) {
      if (found->activeInHierarchy()) return found;
      if (!hidden) hidden = found;
    }
  }
  return hidden;
}

// The reference is emptied at once, so a second call does nothing and the null tests elsewhere see
// the object as gone.
void destroyShown(plat::Ref<plat::GameObject>& shown) {
  if (shown) plat::destroy(*shown);
  shown.reset();
}

// A zero vector in a step's Position or scale means "not set": the callers then keep a default
// instead of applying it.
bool isZero(plat::Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

void setChildText(plat::GameObject& root, std::string_view child, const std::string& text) {
  if (auto* t = widgets::findChildComponent<plat::Text>(root, child)) t->setText(text);
}

void setChildActive(plat::GameObject& root, std::string_view child, bool active) {
  if (plat::GameObject* o = widgets::findChild(root, child)) o->setActive(active);
}

}  // namespace

std::span<const std::string_view> enumNames(InfoOfButtonToClick::guideItemToshow) { return kKindNames; }
std::span<const std::string_view> enumNames(InfoOfButtonToClick::positionOfItem) { return kSideNames; }

void Guide::visitFields(plat::FieldVisitor& v) {
  v("finsihedGuideNum", finsihedGuideNum)("runner", runner)("arrowGUide", arrowGUide)("boxGUide", boxGUide)(
      "TouchAndMoveOnScreen", TouchAndMoveOnScreen)("InfoWindow", InfoWindow)(
      "InfoWindowMidle", InfoWindowMidle)("infoOfButtonToClicks", infoOfButtonToClicks)(
      "StatinsToShovGuide", StatinsToShovGuide)("canvasItemShowOn", canvasItemShowOn)(
      "backButton", backButton)("PrivacyWindow", PrivacyWindow)("mainCam", mainCam);
}

void Guide::awake() { HubTutorial::setCurrent(this, this); }

void Guide::setRunner(MainGameRuner* hub) {
  runner = hub;
  // Fills the camera only when there is none, so one already set through the fields is kept.
  if (!mainCam && hub && hub->camMain) mainCam = hub->camMain->getComponent<plat::Camera>();
}

void Guide::onStart(plat::GameObject* canvas, const std::string& comeFrom, bool showNext) {
  // Canvas and camera are set before the first hint is shown, because controls are looked up under
  // the canvas. A null canvas keeps the earlier one.
  if (canvas) canvasItemShowOn = canvas;
  if (!mainCam)
    if (CameraControlMain* cam = CameraControlMain::self()) mainCam = cam->getComponent<plat::Camera>();
  showNextArrow(comeFrom, showNext);
}

// Progress.

void Guide::setGuideFinished(std::int32_t n) {
  // n is a count, not an index: 3 marks steps 0, 1 and 2 and clears the rest. finsihedGuideNum is
  // left alone here; passDoneSteps later walks it forward over the marked steps.
  n = std::max(n, 0);
  for (std::int32_t i = 0; i < stepCount(); ++i) infoOfButtonToClicks[std::size_t(i)].itemClicked = i < n;
  countFinisfGuidPoints = std::min(n, stepCount());
}

void Guide::GuideFinished() {
  for (InfoOfButtonToClick& step : infoOfButtonToClicks) step.itemClicked = true;
  finsihedGuideNum = countFinisfGuidPoints = stepCount();
  DestroyArrow();
}

void Guide::saveProgress() {
  // The flag is raised before the test, so a routine already running picks the request up in its
  // loop and no second one is started.
  saveWanted_ = true;
  if (!saving_) startRoutine(saveRoutine());
}

// The channel sends each save at once, and two saves in flight together may reach the server in
// either order: a save waits until the requests before it are answered, and the steps passed
// meanwhile go in one save.
plat::Routine Guide::saveRoutine() {
  saving_ = true;
  auto* http = plat::World::current().system<plat::net::HttpSystem>();
  while (saveWanted_) {
    while (http && http->client().inFlight() > 0) co_await plat::nextFrame();
    // Cleared before the save, so a request made during the save or the frame after it survives
    // and brings another round.
    saveWanted_ = false;
    if (MainGameRuner* hub = runner.get()) hub->SaveGuideInfo(false);
    co_await plat::nextFrame();
  }
  saving_ = false;
}

void Guide::passDoneSteps() {
  // The clamp guards the loop against a stored number outside the list. From 2, with steps 2 and 3
  // done and 4 open, the result is 4; with all of them done it is stepCount(), which is no valid
  // index, so callers check for the end before using it.
  std::int32_t i = std::clamp(finsihedGuideNum, 0, stepCount());
  while (i < stepCount() && infoOfButtonToClicks[std::size_t(i)].itemClicked) ++i;
  finsihedGuideNum = countFinisfGuidPoints = i;
}

std::int32_t Guide::rootAtOrAbove(std::int32_t index) const {
  // With roots at 0 and 4, index 6 gives 4 and index 4 gives itself. The min lets a caller pass
  // stepCount(), and -1 means there is no root above.
  for (std::int32_t i = std::min(index, stepCount() - 1); i >= 0; --i)
    if (infoOfButtonToClicks[std::size_t(i)].root) return i;
  return -1;
}

plat::GameObject* Guide::stationNamed(const std::string& name) const {
  for (const auto& station : StatinsToShovGuide)
    if (station && station->name() == name) return station.get();
  return nullptr;
}

bool Guide::isStation(const std::string& name) const { return stationNamed(name) != nullptr; }

// The click report.

void Guide::showNextArrow(const std::string& comeFrom, bool showNext) {
  if (CheckIfGuideFinished()) return;
  if (arrowOnScreen) arrowOnScreen->setActive(showNext);
  // Kept to tell at the end whether the step moved, be it by this click, by steps already marked
  // or by steps showCurrent skipped; only then is a save needed.
  const std::int32_t before = finsihedGuideNum;
  passDoneSteps();
  bool advanced = false;
  // Only the name of the first open step counts. The click of a later step does not advance the
  // tutorial, and an empty name is a plain request to show the hint again.
  if (!CheckIfGuideFinished() && !comeFrom.empty() &&
      infoOfButtonToClicks[std::size_t(finsihedGuideNum)].buttonToClick == comeFrom) {
    infoOfButtonToClicks[std::size_t(finsihedGuideNum)].itemClicked = true;
    advanced = true;
    DestroyArrow();
    // Run again after the mark, so steps behind this one that were already done are passed in the
    // same call.
    passDoneSteps();
  }
  if (CheckIfGuideFinished()) {
    DestroyArrow();
  } else if (advanced) {
    showCurrent();
  } else {
    const std::int32_t current = finsihedGuideNum;
    const std::int32_t root = rootAtOrAbove(current);
    // Standing on the root itself does not count as inside, since the station is still to be
    // chosen then. With a root at 3, step 3 is outside and step 5 is inside.
    const bool insideStation = root >= 0 && root < current;
    // The two branches differ in type, so the result is a temporary string, which the const
    // reference keeps alive to the end of the block.
    const std::string& rootName = insideStation ? infoOfButtonToClicks[std::size_t(root)].buttonToClick : "";
    CameraControlMain* cam = CameraControlMain::self();
    const bool stationOpen = insideStation && cam && cam->getOpenStation() == rootName;
    if (comeFrom.empty()) {
      // In the garage the steps of a station are reached through its box.
      if (insideStation && !stationOpen)
        showStep(root);
      else
        showCurrent();
    } else if (insideStation && comeFrom == rootName) {
      showCurrent();  // back at the station whose steps are under way
    } else if (comeFrom == "BackButton") {
      if (insideStation)
        showStep(root);
      else
        showCurrent();
    } else if (isStation(comeFrom) && current < stepCount() - 1) {
      // A station the current step does not want: the way out first.
      ShowArrowOnScreen(backButton, mainPanel());
    }
    // Any other name leaves the current step shown.
  }
  if (finsihedGuideNum != before) saveProgress();
}

void Guide::showCurrent() {
  // A step that cannot be shown is marked done and the next one is tried, so each turn either
  // returns or uses up a step and the loop must end. Saving is left to the callers.
  for (;;) {
    passDoneSteps();
    if (CheckIfGuideFinished()) {
      DestroyArrow();
      return;
    }
    lastGuideShown = finsihedGuideNum;
    InfoOfButtonToClick& step = infoOfButtonToClicks[std::size_t(finsihedGuideNum)];
    if (ShowArrowOnScreen(step, nullptr)) return;
    step.itemClicked = true;  // its control is not there: skipped
  }
}

void Guide::showStep(std::int32_t index) {
  // Shows a step, such as a station's root, without moving finsihedGuideNum. If its control is
  // missing, the current step is shown instead.
  if (!ShowArrowOnScreen(infoOfButtonToClicks[std::size_t(index)], nullptr)) showCurrent();
}

// Stepping back.

void Guide::showPrevGuideItem(const std::string&, bool showNext, bool goBackToParent) {
  // The empty list has to be turned away here, as the clamp below would otherwise get an upper
  // bound of -1.
  if (CheckIfGuideFinished() || stepCount() == 0) return;
  const std::int32_t current = std::clamp(finsihedGuideNum, 0, stepCount() - 1);
  const std::int32_t root = rootAtOrAbove(current);
  if (root < 0) return;
  // next becomes the index after the current group, which runs from its root to just before the
  // following root or the end of the list.
  std::int32_t next = root + 1;
  while (next < stepCount() && !infoOfButtonToClicks[std::size_t(next)].root) ++next;
  std::int32_t parent = -1;
  // Searched from the end of the group, so the last flagged step wins; the root itself is not
  // looked at.
  for (std::int32_t i = next - 1; i > root && parent < 0; --i) {
    const InfoOfButtonToClick& s = infoOfButtonToClicks[std::size_t(i)];
    if (goBackToParent ? s.mainParent : s.cancelParent) parent = i;
  }
  // Without a flagged step it goes back by the group's length and one more: root 4, next 8 and
  // current 6 give 6 - 4 - 1 = 1, and a negative result becomes 0.
  if (parent < 0) parent = std::max(0, current - (next - root) - 1);
  // Only back: a parent still ahead of the player would skip the steps before it.
  if (parent > current) return;
  // Marks a little ahead of the current step are cleared too, or passDoneSteps would jump over
  // those steps again. With parent 1 and current 6, steps 1 to 15 are reopened.
  for (std::int32_t i = parent; i <= std::min(current + 9, stepCount() - 1); ++i)
    infoOfButtonToClicks[std::size_t(i)].itemClicked = false;
  // Set by hand, because passDoneSteps only moves forward.
  finsihedGuideNum = countFinisfGuidPoints = parent;
  if (arrowOnScreen) arrowOnScreen->setActive(showNext);
  DestroyArrow();
  showCurrent();
  // Comes after showCurrent, which may still skip steps and so change the number.
  saveProgress();
}

// Showing a step.

plat::GameObject* Guide::mainPanel() const {
  return canvasItemShowOn ? widgets::findChild(*canvasItemShowOn, "MainPanel") : nullptr;
}

plat::GameObject* Guide::findControl(const InfoOfButtonToClick& step, plat::GameObject* parent) const {
  if (parent) return findPreferActive(*parent, step.buttonToClick);
  // The back button is looked for under MainPanel alone, so a control of the same name elsewhere
  // on the canvas is not taken for it.
  if (step.buttonToClick == "BackButton") {
    plat::GameObject* panel = mainPanel();
    return panel ? findPreferActive(*panel, step.buttonToClick) : nullptr;
  }
  return canvasItemShowOn ? findPreferActive(*canvasItemShowOn, step.buttonToClick) : nullptr;
}

bool Guide::ShowArrowOnScreen(const InfoOfButtonToClick& step, plat::GameObject* parent) {
  // The earlier hint goes first, even when this step then turns out to have nothing to point at. A
  // false result tells showCurrent to skip the step.
  DestroyArrow();
  plat::GameObject* pointedAt = nullptr;
  switch (step.showGuideItem) {
    case Kind::okButtonOnDialog:
      showInfoDialog(step, false);
      return true;
    case Kind::okButtonOnDialogMidle:
      showInfoDialog(step, true);
      return true;
    case Kind::PrivacyWindow:
      // Both are tested here because ShowPrivacyWindow dereferences them without a check.
      if (!PrivacyWindow || !canvasItemShowOn) return false;
      ShowPrivacyWindow();
      return true;
    case Kind::arrow: {
      plat::GameObject* control = findControl(step, parent);
      if (!control || !arrowGUide) return false;
      destroyShown(cubeOnScreen);
      destroyShown(edgeArrowOnScreen);
      plat::GameObject& arrow = plat::instantiate(*arrowGUide, &control->transform());
      // With a zero Position the arrow stays where its template puts it.
      if (!isZero(step.Position)) widgets::setLocalPosition(arrow, step.Position);
      arrow.transform().setLocalEulerAngles({0, 0, step.getDegrease()});
      arrowOnScreen = arrow;
      pointedAt = control;
      break;
    }
    case Kind::box: {
      // For a box the name is that of a station in StatinsToShovGuide, not of a control on the
      // canvas.
      plat::GameObject* station = stationNamed(step.buttonToClick);
      if (!station || !boxGUide) return false;
      destroyShown(arrowOnScreen);
      placeBox(*station, step);
      break;
    }
    case Kind::touchAndMove:
      if (TouchAndMoveOnScreen && canvasItemShowOn)
        touchAndMoveImgOnScreen = plat::instantiate(*TouchAndMoveOnScreen, &canvasItemShowOn->transform());
      if (MainGameRuner* hub = runner.get()) {
        // Turning the view is what this step is about, so it is enabled unless a dialog or a
        // pending release holds the input. Selecting is switched off either way.
        if (GuideCanRotate()) hub->rotateEnable = true;
        hub->canSelectObject_ = false;
      }
      break;
    case Kind::none:
    case Kind::ChoseScope:
      break;
  }
  // pointedAt is set for arrow steps only, so only they can make the text band move out of the
  // way.
  if (!step.itemInfo.empty()) showPassiveText(step.itemInfo, pointedAt);
  return true;
}

void Guide::placeBox(plat::GameObject& station, const InfoOfButtonToClick& step) {
  if (!cubeOnScreen) {
    plat::GameObject& box = plat::instantiate(*boxGUide, &station.transform());
    cubeOnScreen = box;
    if (plat::GameObject* edge = widgets::findChild(box, "EdgeArrow"); edge && canvasItemShowOn) {
      // The edge arrow comes as a child of the box but is placed in canvas coordinates. Once moved
      // it no longer goes away with the box, which is why it has a reference of its own for
      // DestroyArrow.
      edge->transform().setParent(&canvasItemShowOn->transform(), false);
      if (auto* rt = edge->getComponent<plat::RectTransform>()) rt->applyLayout();
      edgeArrowOnScreen = edge;
    }
  } else {
    cubeOnScreen->transform().setParent(&station.transform(), false);
  }
  plat::Transform& t = cubeOnScreen->transform();
  t.setLocalPosition(isZero(step.Position) ? plat::Vec3{} : step.Position);
  t.setLocalRotation(plat::Quat::identity());
  if (!isZero(step.scale)) t.setLocalScale(step.scale);
  // Taken once: setArrowToBox projects this stored point and does not ask the station again.
  targetPosition = station.transform().position();
  setArrowToBox();
}

void Guide::setArrowToBox() {
  if (!cubeOnScreen || !edgeArrowOnScreen) return;
  plat::Camera* cam = mainCam.get();
  // Inside a station the garage camera is off: the box is not in view, and neither is its arrow.
  if (!cam || !cam->object().activeInHierarchy() || !cam->enabled()) {
    edgeArrowOnScreen->setActive(false);
    return;
  }
  if (!(plat::Screen::safeArea() == currentSafeArea)) currentSafeArea = plat::Screen::safeArea();
  // Aims half a unit above the station's origin. The z of the result tells placeEdgeArrow whether
  // the point is behind the camera.
  plat::Vec3 p = cam->worldToScreenPoint(targetPosition + plat::Vec3{0, 0.5f, 0});
  EdgeArrowPlace place = placeEdgeArrow(p, currentSafeArea);
  plat::GameObject& edge = *edgeArrowOnScreen;
  edge.setActive(place.visible);
  auto* parentRect = canvasItemShowOn ? canvasItemShowOn->getComponent<plat::RectTransform>() : nullptr;
  // The place is in screen pixels, while the arrow's position is local to the canvas, hence the
  // conversion.
  plat::Vec2 local = parentRect ? parentRect->worldToLocal(place.position) : place.position;
  widgets::setLocalPosition(edge, {local.x, local.y, 0});
  edge.transform().setLocalEulerAngles({0, 0, place.degrees});
}

void Guide::showInfoDialog(const InfoOfButtonToClick& step, bool centred) {
  const plat::Ref<plat::GameObject>& tpl = centred ? InfoWindowMidle : InfoWindow;
  if (!tpl || !canvasItemShowOn) return;
  // Only after the template check: without a dialog there would be no button to give the input
  // back.
  holdInput();
  plat::GameObject& dialog = plat::instantiate(*tpl, &canvasItemShowOn->transform());
  infoWindowOnScreen = dialog;
  std::string name = runner ? runner->playerName : "";
  setChildText(dialog, "InfoText", centred ? welcomeText(step.itemInfo, name) : step.itemInfo);
  setChildActive(dialog, "InfoTextFull", false);
  if (auto* ok = widgets::findChildComponent<plat::Button>(dialog, "OkBt")) {
    // The handler keeps references rather than a bare this, so it can notice that the guide or the
    // dialog is gone by the time of the click.
    plat::Ref<Guide> me = this;
    plat::Ref<plat::GameObject> shown = dialog;
    ok->onClick.add([me, shown] {
      // A click counts only while this very dialog is the one shown; a second click, or one on a
      // dialog already replaced, does nothing.
      if (!me || !shown || me->infoWindowOnScreen.get() != shown.get()) return;
      destroyShown(me->infoWindowOnScreen);
      // Runs before showNextArrow because it clears dialogHoldsInput_; otherwise DestroyArrow in
      // there would start a second release. If the next step is a dialog too, holdInput sets the
      // flag again.
      me->releaseInputLater();
      me->showNextArrow("InfoWindowBox", true);
    });
  }
}

namespace {
plat::Rect screenRect(const plat::RectTransform& rt) {
  // Corners 0 and 2 are used as the lowest and the highest point, so the rect is right only for an
  // element that is not rotated.
  auto c = rt.worldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}
bool overlap(const plat::Rect& a, const plat::Rect& b) {
  // Strict comparisons: rects that merely share an edge, one ending at x 100 and the other
  // starting there, do not overlap.
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
}  // namespace

void Guide::showPassiveText(const std::string& text, const plat::GameObject* pointedAt) {
  if (!InfoWindow || !canvasItemShowOn) return;
  plat::GameObject& dialog = plat::instantiate(*InfoWindow, &canvasItemShowOn->transform());
  infoWindowOnScreen = dialog;
  // The band sits at the top; over a control it tells about (the shop's tabs), it moves to the
  // foot of the screen, as far from the bottom as it was from the top.
  plat::GameObject* panel = widgets::findChild(dialog, "Panel");
  auto* band = panel ? panel->getComponent<plat::RectTransform>() : nullptr;
  auto* target = pointedAt ? pointedAt->getComponent<plat::RectTransform>() : nullptr;
  // Only a band anchored to the top edge is moved.
  if (band && target && band->anchorMin().y == 1 && overlap(screenRect(*band), screenRect(*target))) {
    band->setAnchors({band->anchorMin().x, 0}, {band->anchorMax().x, 0});
    // The offset is measured from the anchor, so its sign flips with the edge: -40 below the top
    // becomes 40 above the bottom.
    band->setAnchoredPosition({band->anchoredPosition().x, -band->anchoredPosition().y});
    band->applyLayout();
  }
  setChildActive(dialog, "InfoText", false);
  setChildText(dialog, "InfoTextFull", text);
  setChildActive(dialog, "InfoTextFull", true);
  // With no button to close it, the text stays until DestroyArrow, and the input is not held for
  // it.
  setChildActive(dialog, "OkBt", false);
  // It only tells: touches go through to what it tells about.
  auto* group = dialog.getComponent<plat::CanvasGroup>();
  if (!group) group = &dialog.addComponent<plat::CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  if (auto* backdrop = dialog.getComponent<plat::Image>()) backdrop->setEnabled(false);
}

void Guide::ShowPrivacyWindow() {
  destroyShown(PrivacyWindowB);
  holdInput();
  plat::GameObject& window = plat::instantiate(*PrivacyWindow, &canvasItemShowOn->transform());
  PrivacyWindowB = window;
  if (auto* ok = widgets::findChildComponent<plat::Button>(window, "OKButton")) {
    plat::Ref<Guide> me = this;
    ok->onClick.add([me] {
      // PrivacyWindowB is emptied by the first click, so a second one does not report the step
      // again.
      if (!me || !me->PrivacyWindowB) return;
      destroyShown(me->PrivacyWindowB);
      me->releaseInputLater();
      me->showNextArrow("OKButton", true);
    });
  }
}

void Guide::DestroyArrow() {
  destroyShown(arrowOnScreen);
  destroyShown(cubeOnScreen);
  destroyShown(edgeArrowOnScreen);
  destroyShown(infoWindowOnScreen);
  // PrivacyWindowB is not among the things destroyed here: it stays until its own button is
  // pressed, and the test at the end leaves the input held for it.
  if (touchAndMoveImgOnScreen) {
    destroyShown(touchAndMoveImgOnScreen);
    // Station taps come back with the hint gone, unless the hub's input is locked.
    if (MainGameRuner* hub = runner.get(); hub && hub->rotateEnable && GuideCanRotate())
      hub->canSelectObject_ = true;
  }
  // A dialog taken away by the next step no longer holds the input.
  if (dialogHoldsInput_ && !PrivacyWindowB) releaseInputLater();
}

// The hub's input while the tutorial shows something.

bool Guide::GuideCanRotate() const { return !PrivacyWindowB && !dialogHoldsInput_ && pendingReleases_ == 0; }

void Guide::holdInput() {
  dialogHoldsInput_ = true;
  if (MainGameRuner* hub = runner.get()) {
    // Both flags are written directly here, while the release goes through setInputLocked after
    // the delay.
    hub->rotateEnable = false;
    hub->canSelectObject_ = false;
  }
}

void Guide::releaseInputLater() {
  dialogHoldsInput_ = false;
  // Counts the releases still waiting; GuideCanRotate stays false until the last one has run.
  ++pendingReleases_;
  startRoutine(releaseAfter(kUnlockDelay));
}

plat::Routine Guide::releaseAfter(float seconds) {
  co_await plat::waitSeconds(seconds);
  // Of two overlapping releases the first brings the count from 2 to 1 and leaves, and the second
  // reaches 0 and unlocks. A dialog opened during the wait also stops it, through GuideCanRotate.
  if (--pendingReleases_ > 0 || !GuideCanRotate()) co_return;
  // A daily window opened meanwhile keeps the hub locked until it closes.
  if (MainGameRuner* hub = runner.get(); hub && hub->dailyBonusClose) hub->setInputLocked(false);
}

void Guide::limitInput() {
  MainGameRuner* hub = runner.get();
  if (!hub) return;
  // Writes the lock again in case the flags were turned on elsewhere. This method only switches
  // input off; turning it back on is left to the release and to DestroyArrow.
  if (!GuideCanRotate()) {
    hub->rotateEnable = false;
    hub->canSelectObject_ = false;
  } else if (touchAndMoveImgOnScreen) {
    hub->canSelectObject_ = false;
  }
}

std::string Guide::welcomeText(const std::string& itemInfo, const std::string& playerName) {
  std::string text = itemInfo;
  // Done before the name goes in, so a semicolon in the name survives: "Hi {0};Go" with the name
  // "A;B" becomes "Hi A;B", a line break and "Go".
  std::replace(text.begin(), text.end(), ';', '\n');
  // Once, as data: the name is never read as a pattern itself.
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, playerName);
  return text;
}
