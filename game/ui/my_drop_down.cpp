/*
 * Runs the standard drop-down click first, then reports this object's name to the guide, if any.
 */
#include "game/ui/my_drop_down.h"

#include "game/ui/guide_hook.h"

void MyDropDown::onPointerClick(const plat::PointerEvent& e) {
  plat::Dropdown::onPointerClick(e);
  if (GuideHook* guide = GuideHook::current()) guide->ShowNextGuideItem(object().name(), true);
}
