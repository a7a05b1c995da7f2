#pragma once
// A catalogue card on the workshop bench: which template it shows and its prices. The bench fills
// it when it makes the card and finds a card by the template's object name.

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

class SalelGunInfo : public plat::ComponentT<SalelGunInfo> {
 public:
  static constexpr std::string_view kTypeName = "SalelGunInfo";

  std::string itemName;
  std::string itemObjectName;  // the object name of the template the card shows
  std::string itemImage;       // picture name
  std::int32_t priceinMoney = 0;
  std::int32_t priceinGold = 0;
  std::string itemDescription;
  bool prceshed = false;

  void visitFields(plat::FieldVisitor& v) override {
    v("itemName", itemName)("itemObjectName", itemObjectName)("itemImage", itemImage)(
        "priceinMoney", priceinMoney)("priceinGold", priceinGold)("itemDescription", itemDescription)(
        "prceshed", prceshed);
  }
};
