/*
 * Writes one string to both labels and sizes the crossing bar from its letter count, so Text must
 * be called before CrossedText.
 */
#include "game/ui/duble_text.h"

#include "game/ui/widget_tree.h"
#include "platform/ui/rect_transform.h"

void DubleText::Text(std::string s) {
  if (firstText) firstText->setText(s);
  if (secundText) secundText->setText(s);
  text = std::move(s);
}

int DubleText::letterCount() const {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;  // count UTF-8 lead bytes only
  return n;
}

void DubleText::CrossedText(bool v) {
  plat::GameObject* bar = crossedLine.get();
  if (!bar) return;
  bar->setActive(v);
  // With awrageLetterSize at 10, five letters give a width of 50.
  float letters = float(letterCount());
  if (auto* rt = bar->getComponent<plat::RectTransform>())
    rt->setSizeDelta({float(awrageLetterSize) * letters, rt->sizeDelta().y});
  plat::Vec3 p = widgets::localPosition(*bar);
  widgets::setLocalPosition(*bar, {p.x + awrageLetterSizeX * letters, p.y, 0});
}
