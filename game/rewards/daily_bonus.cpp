/*
 * Builds the daily bonus window and pays its bonus when it closes.
 * SetDayliBonusInstanteAndReturnCount must run first, because it loads the sorted models that
 * ShowDayliBonuses picks by position; with no models the row stays empty. ShowDayliBonuses also
 * keeps the hub and today's bonus, which CloseWindow needs to pay.
 */
#include "game/rewards/daily_bonus.h"

#include <algorithm>
#include <exception>

#include "game/hub/main_game_runer.h"
#include "game/rewards/daily_bonus_item.h"
#include "game/ui/widget_tree.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

void DailyBonus::visitFields(plat::FieldVisitor& v) {
  v("showDalyBonusItems", showDalyBonusItems)("DalyBonusCard", DalyBonusCard)("runner", runner)("cardSpacing",
                                                                                                cardSpacing);
}

std::int32_t DailyBonus::SetDayliBonusInstanteAndReturnCount() {
  models.clear();
  if (plat::Content* content = plat::Content::of(plat::World::current()))
    for (const DailyBonusInfo* info : content->loadAll<DailyBonusInfo>("DayliBonus/"))
      models.push_back(*info);
  // Cards are picked by position, so the order must follow the day; records with the same day keep
  // their loading order.
  std::stable_sort(models.begin(), models.end(),
                   [](const DailyBonusInfo& a, const DailyBonusInfo& b) { return a.day < b.day; });
  return std::int32_t(models.size());
}

void DailyBonus::ShowDayliBonuses(std::int32_t day, MainGameRuner& hub) {
  runner = &hub;
  if (auto* back = widgets::findChildComponent<plat::Button>(object(), "BackButtonDailyBonus")) {
    plat::Ref<DailyBonus> me = this;
    back->onClick.add([me] {
      if (me) me->CloseWindow();
    });
  }
  if (!DalyBonusCard) return;
  plat::Transform* parent = showDalyBonusItems ? &showDalyBonusItems->transform() : &transform();
  auto count = std::int32_t(models.size());
  std::size_t cards = 0;
  try {
    // day counts from 1 and i from 0, so the row spans two days before today to two after, cut to
    // the models. With 7 models, day 4 gives i = 1 to 5, with today at i = 3.
    for (std::int32_t i = std::max(0, day - 3); i < std::min(day + 2, count); ++i) {
      auto* card = plat::instantiate(*DalyBonusCard, parent).getComponent<DailyBonusItem>();
      ++cards;
      if (!card) continue;
      const DailyBonusInfo& info = models[std::size_t(i)];
      card->SetItemInfo(info);
      if (i == day - 1) {
        card->SelectedDay();
        dailyBonusItem = info;
      } else if (i < day - 1) {
        card->RecivedDay();
      }
    }
    // With 7 models, day 7 makes three cards (i = 4 to 6), so two empty ones follow. On day 1 the
    // row also has three cards, but it is not filled up.
    if (day + 2 > count && day >= 6 && count > 0)
      for (; cards < kCardsInRow; ++cards)
        if (auto* empty = plat::instantiate(*DalyBonusCard, parent).getComponent<DailyBonusItem>()) {
          empty->SetItemInfo(models.front());
          empty->EmptyVindow();
        }
  } catch (const std::exception& e) {
    plat::Log::error(std::string("DailyBonus: the row of cards stopped: ") + e.what());
  }
  layOutRow(*parent);
}

// The cards side by side, centred on their parent, each keeping its own width.
void DailyBonus::layOutRow(plat::Transform& parent) {
  std::vector<plat::RectTransform*> cards;
  float width = 0;
  for (int i = 0; i < parent.childCount(); ++i) {
    plat::GameObject& child = parent.child(i).object();
    auto* rt = child.getComponent<plat::RectTransform>();
    if (!rt || !child.getComponent<DailyBonusItem>()) continue;
    cards.push_back(rt);
    width += rt->size().x;
  }
  // There is one gap fewer than there are cards: five cards 200 wide with spacing 20 take 1080, so
  // x starts at -540.
  width += cardSpacing * float(cards.empty() ? 0 : cards.size() - 1);
  float x = -width / 2;
  for (plat::RectTransform* rt : cards) {
    float w = rt->size().x;
    // x is the card's left edge, while the anchored position places its pivot: with pivot 0.5 the
    // first of those cards lands at -440.
    rt->setAnchoredPosition({x + w * rt->pivot().x, rt->anchoredPosition().y});
    x += w + cardSpacing;
  }
}

void DailyBonus::CloseWindow() {
  MainGameRuner* hub = runner.get();
  // closed_ keeps a second call from paying again; without a hub it stays unset, so a later call
  // can still close the window.
  if (closed_ || !hub) return;
  closed_ = true;
  if (!dailyBonusItem) {
    hub->CloseDailyBonusWindow();
    return;
  }
  std::optional<std::int32_t> amount = dailyBonusItem->amount();
  if (!amount) {
    plat::Log::error("DailyBonus: the award \"" + dailyBonusItem->award + "\" of \"" + dailyBonusItem->Name +
                     "\" is not a decimal number");
    hub->CloseDailyBonusWindow();
    return;
  }
  animationsToPlay award{dailyBonusItem->awardsTipe, *amount, dailyBonusItem->bonusName};
  // Money and gold set the flag handed to the hub with the award; for other kinds it is false.
  bool counted = award.awardsAnimations == animationsToPlay::Awards::money ||
                 award.awardsAnimations == animationsToPlay::Awards::gold;
  hub->CloseDailyBonusWindow(counted, award);
}

bool DailyBonus::invoke(std::string_view method, std::string_view) {
  if (method != "CloseWindow") return false;
  CloseWindow();
  return true;
}
