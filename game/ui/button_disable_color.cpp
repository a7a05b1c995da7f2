/*
 * Applies one flag to image, label and button together, skipping whichever is absent.
 */
#include "game/ui/button_disable_color.h"

void ButtonDisableColor::enable(bool v) {
  // Looked up only while empty, so an assigned reference is kept.
  if (!image)
    if (auto* found = getComponent<plat::Image>()) image = plat::Ref<plat::Image>(found);
  if (!button)
    if (auto* found = getComponent<plat::Button>()) button = plat::Ref<plat::Button>(found);
  enableStatus = v;
  if (image) image->color = v ? normalColor : disableColor;
  if (buttonText) buttonText->color = v ? TextNormalColor : TextDisableColor;
  if (button) button->setInteractable(v);
}
