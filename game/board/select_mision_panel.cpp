// The information panel of one offer: filling it, playing, closing, and the blinking error.

#include "game/board/board_links.h"
#include "game/board/board_pictures.h"
#include "game/board/select_mision_sript.h"
#include "game/profile/formater.h"
#include "game/ui/duble_text.h"
#include "game/ui/guide_hook.h"
#include "game/ui/image_info.h"
#include "game/ui/widget_tree.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace {

// Despite the name, the loop fills in every {0}, not just the first. The search resumes after the
// inserted value, so a value that itself holds {0} is not expanded again and cannot loop forever.
// With the value 4, "{0} of {0}" becomes "4 of 4".
std::string replaceFirstArgument(std::string text, std::string_view value) {
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

void setText(plat::GameObject& panel, std::string_view child, std::string text) {
  if (auto* t = widgets::findChildComponent<plat::Text>(panel, child)) t->setText(std::move(text));
}

void setBonus(plat::GameObject& panel, std::string_view child, std::int64_t amount, bool crossed) {
  if (auto* d = widgets::findChildComponent<DubleText>(panel, child)) {
    d->Text(Formater::moneyFormat(amount));
    d->CrossedText(crossed);
  }
}

// Shows `sprite` on the image `child`, or hides the image when there is no picture.
void setPicture(plat::GameObject& panel, std::string_view child, const plat::Sprite* sprite) {
  plat::GameObject* o = widgets::findChild(panel, child);
  if (!o) return;
  if (auto* image = o->getComponent<plat::Image>()) image->sprite = sprite;
  o->setActive(sprite != nullptr);
}

}  // namespace

// One pass decides the title. A killTarget objective returns at once, wherever it stands in the
// list, while the other two kinds are only remembered until the loop ends. Points, bodyguards,
// killTarget in that order still gives the kill title.
std::string SelectMisionSript::FindAndPrintTitle(const MisionInfoSc& offer) {
  const MissionInfo* bodyguards = nullptr;
  const MissionInfo* points = nullptr;
  for (const MissionInfo& m : offer.missions) {
    switch (m.missinonsInfo) {
      case MissionInfo::missions::killTarget:
        return "Kill " + TargetsNames::displayName(m.nameTarget);
      case MissionInfo::missions::killAllBodyGuards:
        if (!bodyguards) bodyguards = &m;
        break;
      case MissionInfo::missions::getXPoints:
        if (!points) points = &m;
        break;
      default:
        break;
    }
  }
  if (bodyguards) return "Kill all bodyguards";
  if (points) return "Score points";
  return offer.title;
}

// openMision is set here and stays set until closePanel or onCloseWindow clears it, so taps in
// between do nothing, even during the short wait of a closing panel.
void SelectMisionSript::showMisionInfo(plat::GameObject& hit) {
  if (openMision) return;
  auto* link = hit.getComponent<ImageInfo>();
  if (!link || !link->info) return;
  if (!misionInfo || !canvas) {
    plat::Log::error("SelectMisionSript on \"" + object().name() + "\": no panel template or canvas");
    return;
  }
  plat::GameObject& panel = plat::instantiate(*misionInfo, &canvas->transform());
  info = panel;
  openMision = true;
  // The picture is kept, not the offer: PlaySelectedMision reads the offer from its ImageInfo when
  // the player presses play.
  selectedimage = hit;
  fillPanel(panel, *link->info);
  if (GuideHook* guide = GuideHook::current()) guide->ShowNextGuideItem("MissionImage(Clone)", true);
}

void SelectMisionSript::fillPanel(plat::GameObject& panel, const MisionInfoSc& offer) {
  // The click handlers hold a Ref and look the board up on each click, so a click after the
  // component is gone does nothing.
  plat::Ref<SelectMisionSript> self(this);
  auto wire = [&panel, self](std::string_view child, void (SelectMisionSript::*action)()) {
    if (auto* b = widgets::findChildComponent<plat::Button>(panel, child))
      b->onClick.add([self, action] {
        if (SelectMisionSript* board = self.get()) (board->*action)();
      });
  };
  wire("PlayButton", &SelectMisionSript::PlaySelectedMision);
  wire("Cancel", &SelectMisionSript::CancelMision);
  wire("BonusButton", &SelectMisionSript::ShowShop);

  setPicture(panel, "MisionImg", board::pictureSprite(offer.misionImage));
  setPicture(panel, "MapImage", board::pictureSprite(offer.misionMapImage));
  if (auto* icon = widgets::findChildComponent<plat::Image>(panel, "TimeIcon"))
    icon->sprite = offer.DayOrNight ? dayIcon : nightIcon;

  std::string objectives;
  for (const MissionInfo& m : offer.missions) {
    std::string line = m.getMissionInfoInText();
    if (m.missinonsInfo == MissionInfo::missions::killAllBodyGuards)
      line = replaceFirstArgument(std::move(line), std::to_string(offer.BodyGuardsOnMap));
    objectives += "- " + line;
  }
  setText(panel, "TextMision", std::move(objectives));
  setText(panel, "Title", FindAndPrintTitle(offer));
  setText(panel, "Money", Formater::moneyFormat(offer.money));
  // The scene's names are crossed over: "MoneyBonus" carries the experience half and "xpBonus"
  // the money half.
  BoardHub* hub = BoardHub::current();
  bool crossed = !(hub && hub->bonusBuyed());
  // The bonus is half the reward in whole numbers: 75 experience points show as 37, the fraction
  // being dropped.
  setBonus(panel, "MoneyBonus", offer.getXp / 2, crossed);
  setBonus(panel, "xpBonus", offer.money / 2, crossed);
  setText(panel, "PlayerGetXp", std::to_string(offer.getXp));
  setText(panel, "Time", offer.DayOrNight ? "Day" : "Night");
}

void SelectMisionSript::PlaySelectedMision() {
  // Taken before the guide and the hub run, since those calls may end with this component gone; it
  // is tested after the guide step and again after PlayMission.
  plat::Ref<SelectMisionSript> self(this);
  if (GuideHook* guide = GuideHook::current()) guide->ShowNextGuideItem("PlayButton", true);
  BoardHub* hub = BoardHub::current();
  if (!hub || !self) return;
  hub->SaveGuideInfo(false);
  // If the picture has gone since the panel opened, the hub is asked with a null offer.
  const ImageInfo* link = selectedimage ? selectedimage->getComponent<ImageInfo>() : nullptr;
  bool started = hub->PlayMission(link ? link->info.get() : nullptr, std::string(kMissionScene));
  // The hub may have taken the board down on the way (a scene switch).
  if (!self) return;
  // While an earlier message is still on screen, another refusal adds no second one.
  if (!started && !errorMesageB) {
    if (errorMesage && canvas) {
      plat::GameObject& message = plat::instantiate(*errorMesage, &canvas->transform());
      errorMesageB = message;
      if (auto* t = widgets::findChildComponent<plat::Text>(message, "tError"))
        t->setText(std::string(kNoScopeError));
      startRoutine(showErrorMesage(message));
    } else {
      plat::Log::error("SelectMisionSript on \"" + object().name() + "\": no error template or canvas");
    }
  }
  // The hub is looked up again because PlayMission may have removed it. A refusal is followed by
  // this save too.
  if (BoardHub* still = BoardHub::current()) still->SaveMainDat();
}

// destroyError can remove the message during a wait, so the Ref is read again at each step and the
// routine ends once it is empty.
plat::Routine SelectMisionSript::showErrorMesage(plat::Ref<plat::GameObject> message) {
  // On 0.8 s, on 0.6 s, then off 0.4 s and on 0.6 s twice, off 0.4 s and gone: 3.8 s in all.
  static constexpr float kSpells[] = {0.8f, 0.6f, 0.4f, 0.6f, 0.4f, 0.6f, 0.4f};
  // Paired by index with kSpells, so both arrays need the same length. The first two entries keep
  // the message up for 1.4 s before it first goes off at i = 2.
  static constexpr bool kShown[] = {true, true, false, true, false, true, false};
  for (std::size_t i = 0; i < std::size(kSpells); ++i) {
    plat::GameObject* m = message.get();
    if (!m) co_return;
    m->setActive(kShown[i]);
    co_await plat::waitSeconds(kSpells[i]);
  }
  if (plat::GameObject* m = message.get()) plat::destroy(*m);
}

void SelectMisionSript::CancelMision() {
  if (plat::GameObject* panel = info.get()) startRoutine(closePanel(*panel));
  destroyError();
}

plat::Routine SelectMisionSript::closePanel(plat::Ref<plat::GameObject> panel) {
  if (plat::GameObject* p = panel.get()) DestroyAllchildren(*p, false);
  co_await plat::waitSeconds(0.01f);
  if (plat::GameObject* p = panel.get()) plat::destroy(*p);
  // Only the panel this close was for: the board may have been closed and another panel opened.
  if (!info || info == panel) {
    // An empty info also passes the test, since the panel may be gone already. If onCloseWindow
    // ran during the wait and a new panel opened, info names that one and openMision stays true.
    info.reset();
    openMision = false;
  }
}

void SelectMisionSript::destroyError() {
  if (plat::GameObject* message = errorMesageB.get()) plat::destroy(*message);
  errorMesageB.reset();
}
