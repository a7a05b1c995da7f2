/*
 * Sets the opening position after the base class's own enable step.
 */
#include "game/ui/my_scroll_rect.h"

void myScrollRect::onEnable() {
  plat::ScrollRect::onEnable();
  setVerticalNormalizedPosition(kOpenPosition);
}
