/*
 * Stores the line's status apart from its look, so the value is kept even when no CheckBox is
 * found to draw it.
 */
#include "game/ui/custom_check_box.h"

#include "game/ui/widget_tree.h"

CheckBox* CustomCheckBox::box() {
  // The search repeats on each call until it succeeds.
  if (!checkBoxIc)
    if (CheckBox* found = widgets::findChildComponent<CheckBox>(object(), "CustomCheckBox"))
      checkBoxIc = plat::Ref<CheckBox>(found);
  return checkBoxIc.get();
}

void CustomCheckBox::checkBox(bool v) {
  checkboxStatus = v;
  if (CheckBox* b = box()) b->ActiveCheckBox(v);
  checkBoxStatRedGreen = true;
}

void CustomCheckBox::checkBoxToRead(bool v) {
  checkboxStatus = v;
  if (CheckBox* b = box()) b->ActiveCheckBoxRead(v);
  checkBoxStatRedGreen = false;
}
