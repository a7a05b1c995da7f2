/*
 * Tints an image between its recorded colour and disabledColor; recording happens once, before the
 * first tint overwrites it.
 */
#include "game/ui/enabled_images.h"

void EnabledImages::Enabled(bool enabled) {
  if (!recorded_) {
    if (!image)
      if (auto* found = getComponent<plat::Image>()) image = plat::Ref<plat::Image>(found);
    if (image) {
      noramlColor = image->color;
      recorded_ = true;
    }
  }
  if (image) image->color = enabled ? noramlColor : disabledColor;
}
