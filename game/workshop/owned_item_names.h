#pragma once
// The names the player record needs from a catalogue item: the component on a template calls this
// with its object's name and the object names of its fitted part templates.

#include <string>

#include "game/profile/workshop_item_names.h"
#include "game/workshop/item_info.h"

inline WorkshopItemNames ownedItemNames(const itemInfo& item, std::string objectName,
                                        std::string magName = "", std::string scopeName = "",
                                        std::string bipodName = "") {
  WorkshopItemNames names;
  names.objectName = std::move(objectName);
  // The two kind lists have the same names and numbers.
  names.typeOfItem = PartsItem::partsType(int(item.typeOfItem));
  names.magName = std::move(magName);
  names.scopeName = std::move(scopeName);
  names.bipodName = std::move(bipodName);
  names.selectedBulletsName = item.selectedBulletsName;
  return names;
}
