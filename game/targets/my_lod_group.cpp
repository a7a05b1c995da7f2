#include "game/targets/my_lod_group.h"

namespace {
void setActive(plat::Ref<plat::GameObject>& o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

void myLodGroup::onStart() {
  setActive(zoominObject, false);
  setActive(normalObject, true);
}

void myLodGroup::ShowTargetLod(int i) {
  if (i == lastID) return;
  lastID = i;
  if (i == 0 || i == 1) {
    setActive(normalObject, i == 1);
    setActive(zoominObject, false);
  }
  SetVisibleCanvasOnTarget(i == 0);
}

void myLodGroup::zoomInShowTarget(int i) {
  if (i == lastID) return;
  lastID = i;
  if (i == 0 || i == 1) {
    setActive(normalObject, false);
    setActive(zoominObject, i == 1);
  }
  SetVisibleCanvasOnTarget(i == 0);
}

void myLodGroup::SetVisibleCanvasOnTarget(bool visible) { setActive(worldCanvas, !visible); }
