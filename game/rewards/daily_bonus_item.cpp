/*
 * Fills a day card by looking up its child widgets by name; a missing child is skipped.
 * SetItemInfo sets the content, and the other methods then mark the card as today's, received or
 * empty.
 */
#include "game/rewards/daily_bonus_item.h"

#include <string>

#include "game/ui/widget_tree.h"
#include "platform/ui/graphic.h"

namespace {

void setText(plat::GameObject& card, std::string_view child, std::string text) {
  if (auto* t = widgets::findChildComponent<plat::Text>(card, child)) t->setText(std::move(text));
}

}  // namespace

void DailyBonusItem::SetItemInfo(const DailyBonusInfo& info) {
  setText(object(), "DayText", "Day " + std::to_string(info.day));
  setText(object(), "itemName", info.bonusName);
  setText(object(), "priceText", info.award);
  if (auto* image = widgets::findChildComponent<plat::Image>(object(), "ItemInage"))
    image->sprite = info.image;
}

void DailyBonusItem::SelectedDay() {
  // Alpha 0 makes the card's own picture invisible, leaving the selectedDayItems to mark the day.
  if (auto* own = getComponent<plat::Image>()) own->color = plat::Color{0, 0, 0, 0};
  for (auto& item : selectedDayItems)
    if (item) item->setActive(true);
}

void DailyBonusItem::RecivedDay() {
  if (recivedDay) recivedDay->setActive(true);
}

void DailyBonusItem::EmptyVindow() {
  // The card itself stays and still takes its width in the row; its content is hidden.
  for (std::string_view child : {"DayBackground", "itemName", "priceText", "ItemInage"})
    if (plat::GameObject* o = widgets::findChild(object(), child)) o->setActive(false);
  if (auto* own = getComponent<plat::Image>()) own->setEnabled(false);
}
