/*
 * Shows short texts one after another as popups and recycles their objects. A request joins a
 * queue that one show routine drains; each popup shown then passes to a chain of hide routines,
 * which play its animation and later deactivate it. The count of occupied places links the two
 * ends: it rises on a request and falls only when a popup is put away.
 */
#include "game/mission/geted_pointst_sc.h"

#include "platform/anim/animator.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "platform/ui/graphic.h"

namespace {
plat::Text* textOf(plat::GameObject& o) {
  if (auto* t = o.getComponent<plat::Text>()) return t;
  for (int i = 0; i < o.transform().childCount(); ++i)
    if (plat::Text* t = textOf(o.transform().child(i).object())) return t;
  return nullptr;
}

plat::Animator* animatorOf(plat::GameObject& o) {
  if (auto* a = o.getComponent<plat::Animator>()) return a;
  for (int i = 0; i < o.transform().childCount(); ++i)
    if (plat::Animator* a = animatorOf(o.transform().child(i).object())) return a;
  return nullptr;
}
}  // namespace

void GetedPointstSc::visitFields(plat::FieldVisitor& v) {
  v("pointsObject", pointsObject)("MaxDisplayedText", MaxDisplayedText)(
      "CountDisplayedText", CountDisplayedText)("canDestroy", canDestroy)("startdequeu", startdequeu);
}

void GetedPointstSc::AddNewPointsText(const std::string& text) {
  onAnnounced.invoke(text);
  // With the default limit of 3, a fourth request is dropped while the first three are still
  // queued, shown or playing their hide animation.
  if (CountDisplayedText >= MaxDisplayedText) {
    onDropped.invoke(text);
    return;
  }
  waitingToAdToQueue.push_back(text);
  ++CountDisplayedText;
  // A running show routine picks the new text up itself; a second one would break the spacing.
  if (!startdequeu) startRoutine(showTexts());
}

plat::Routine GetedPointstSc::showTexts() {
  startdequeu = true;
  while (!waitingToAdToQueue.empty()) {
    // The pause applies only while an earlier popup still waits for its hide to begin; otherwise
    // the next text goes up at once.
    if (!pointsTexts.empty()) co_await plat::waitSeconds(0.8f);
    if (waitingToAdToQueue.empty()) break;
    std::string text = std::move(waitingToAdToQueue.front());
    waitingToAdToQueue.pop_front();
    show(text);
    // One hide chain at a time: while it runs, it reaches newer popups by itself.
    if (canDestroy) startRoutine(hideOldest());
  }
  startdequeu = false;
}

void GetedPointstSc::show(const std::string& text) {
  plat::Ref<plat::GameObject> popup;
  while (!scoreTextObject.empty() && !scoreTextObject.front()) scoreTextObject.pop_front();
  // Checking the front is enough, as it holds the popup shown longest ago; if that one is still
  // active, a new object is made.
  if (!scoreTextObject.empty() && !scoreTextObject.front()->activeSelf()) {
    popup = scoreTextObject.front();
    scoreTextObject.pop_front();
    popup->setActive(true);
    // Places a reused popup after its siblings, as a newly shown one.
    popup->transform().setAsLastSibling();
  } else if (pointsObject) {
    popup = plat::instantiate(*pointsObject, &transform());
  } else {
    popup = object().world()->createObject("PointsText", &transform());
    popup->addComponent<plat::Text>();
  }
  if (plat::Text* t = textOf(*popup)) t->setText(text);
  scoreTextObject.push_back(popup);
  pointsTexts.push_back(popup);
  onShown.invoke(text);
}

plat::Routine GetedPointstSc::hideOldest() {
  canDestroy = false;
  while (!pointsTexts.empty() && !pointsTexts.front()) pointsTexts.pop_front();
  if (!pointsTexts.empty()) {
    plat::Ref<plat::GameObject> popup = pointsTexts.front();
    pointsTexts.pop_front();
    if (plat::Animator* a = animatorOf(*popup)) a->playFromStart("HidePointsText");
    startRoutine(putAway(popup));
  }
  co_await plat::waitSeconds(0.5f);
  // Restarts itself every half second until no shown popup is left, then lets the show routine
  // start a new chain.
  if (!pointsTexts.empty())
    startRoutine(hideOldest());
  else
    canDestroy = true;
}

plat::Routine GetedPointstSc::putAway(plat::Ref<plat::GameObject> popup) {
  co_await plat::waitSeconds(1.4f);
  if (popup) popup->setActive(false);
  --CountDisplayedText;
}
