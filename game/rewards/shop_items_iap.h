#pragma once
// The gold packs bought with real money: the pack buttons start a purchase in the device's store,
// and the store's results come back here. A completed purchase is credited only when its receipt
// verifies and has not been credited before; its gold comes from the configured product table
// (the title's leading number only for a product the table does not price).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/services/purchases.h"

class ShopItemsIAP : public plat::ComponentT<ShopItemsIAP> {
 public:
  static constexpr std::string_view kTypeName = "ShopItemsIAP";

  plat::Ref<plat::GameObject> ErrorWindow;  // one-button dialog template
  plat::Ref<plat::GameObject> ErrorWindowB;

  void visitFields(plat::FieldVisitor& v) override { v("ErrorWindow", ErrorWindow); }
  void awake() override;
  void onDestroy() override;
  bool invoke(std::string_view method, std::string_view argument) override;

  // A pack button: starts buying the product.
  void Buy(const std::string& productId);
  // The store's results.
  void OnPurchesComplit(const plat::StoreProduct& product, const plat::PurchaseReceipt& receipt);
  void OnPurchesFailed(const plat::StoreProduct& product, plat::PurchaseFailureReason reason);
  // Wires the buttons under `packs` named by a product id, with the product's title and price.
  void wireButtons(plat::GameObject& packs);

  // The gold a product gives: the configured amount for its id, else the title's first word as a
  // whole number ("1,200 Gold" gives 1200); none when neither gives a positive amount.
  static std::optional<std::int32_t> goldOfProduct(const std::string& productId, const std::string& title);
  static std::optional<std::int32_t> goldFromTitle(const std::string& title);

 private:
  void showError(const std::string& text);

  int completedHandler_ = 0, failedHandler_ = 0;
};
