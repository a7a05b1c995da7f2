/*
 * Switches a list of renderers on or off together, skipping empty references.
 */
#include "game/targets/lod_model.h"

void LodModel::show(bool on) {
  for (auto& r : renderers)
    if (r) r->setEnabled(on);
}
