/*
 * Chooses which of a person's two models is drawn, and whether the status canvas shows, from the
 * number passed in. Both entry points share lastID, so a number that either has just handled is
 * ignored by both until a different one arrives.
 */
#include "game/targets/my_lod_group.h"

#include "game/targets/lod_model.h"

namespace {
void showModel(plat::Ref<plat::GameObject>& model, bool on) {
  if (!model) return;
  if (auto* m = model->getComponent<LodModel>()) m->show(on);
}

void setActive(plat::Ref<plat::GameObject>& o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

// Hiding first: a renderer both models share ends up drawn when the one shown has it.
void myLodGroup::showModels(bool normal, bool zoomin) {
  if (!normal) showModel(normalObject, false);
  if (!zoomin) showModel(zoominObject, false);
  if (normal) showModel(normalObject, true);
  if (zoomin) showModel(zoominObject, true);
}

void myLodGroup::onStart() { showModels(true, false); }

void myLodGroup::ShowTargetLod(int i) {
  if (i == lastID) return;
  lastID = i;
  // Numbers other than 0 and 1 leave the models alone but still show the canvas.
  if (i == 0 || i == 1) showModels(i == 1, false);
  SetVisibleCanvasOnTarget(i == 0);
}

void myLodGroup::zoomInShowTarget(int i) {
  if (i == lastID) return;
  lastID = i;
  if (i == 0 || i == 1) showModels(false, i == 1);
  SetVisibleCanvasOnTarget(i == 0);
}

void myLodGroup::SetVisibleCanvasOnTarget(bool visible) { setActive(worldCanvas, !visible); }
