#pragma once
// The data of a catalogue card on the workshop bench; the bench finds a card by the template's
// object name.

#include <cstdint>
#include <string>

class SalelGunInfo {
 public:
  std::string itemName;
  std::string itemObjectName;  // the object name of the template the card shows
  std::string itemImage;       // picture name
  std::int32_t priceinMoney = 0;
  std::int32_t priceinGold = 0;
  std::string itemDescription;
  bool prceshed = false;
};
