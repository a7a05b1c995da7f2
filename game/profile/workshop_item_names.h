#pragma once
// What the player record needs to know of a workshop item (a catalogue template or a model made
// from one) to make or update an owned item: the object names of the item and of the parts fitted
// to it. The workshop's item component fills it from its object and its fitted templates.

#include <string>

#include "game/profile/parts_item.h"

struct WorkshopItemNames {
  std::string objectName;
  PartsItem::partsType typeOfItem = PartsItem::partsType::none;
  // Object names of the fitted parts of a rifle; empty when none is fitted.
  std::string magName;
  std::string scopeName;
  std::string bipodName;
  // Object name of the bullet kind loaded in the rifle's magazine; empty when none.
  std::string selectedBulletsName;
};
