/*
 * Both setters store the flag and repaint from it, each hiding the other's mark so tick and failed
 * mark do not show together.
 */
#include "game/ui/check_box.h"

void CheckBox::ActiveCheckBox(bool v) {
  active = v;
  if (backgroundCheckBox) backgroundCheckBox->color = v ? checkedColor : startColor;
  if (arrow) arrow->setActive(v);
  if (faild) faild->setActive(false);
}

void CheckBox::ActiveCheckBoxRead(bool v) {
  active = v;
  if (backgroundCheckBox) backgroundCheckBox->color = v ? checkedColorRead : startColor;
  if (arrow) arrow->setActive(false);
  if (faild) faild->setActive(true);
}
