#pragma once
// The device's in-app purchase service: the products it sells, a purchase started by the game,
// and its end reported through the events below from a later frame (never inside purchase()).
// A completed purchase carries a receipt signed by the store; the game checks it with verify()
// before it credits anything, and credits each receipt id once (ReceiptLedger).
//
// The world holds one implementation as a system; game code reaches it with Purchases::of.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/world.h"

namespace plat {

struct StoreProduct {
  std::string id;
  std::string title;       // the store's localized title, "550 Gold"
  std::int64_t price = 0;  // in hundredths of the store's currency
};

struct PurchaseReceipt {
  std::string id;  // unique per completed purchase
  std::string productId;
  std::string signature;  // hex
};

// Why a purchase did not complete, by the names the game shows.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
std::string_view failureReasonName(PurchaseFailureReason reason);

class Purchases : public WorldSystem {
 public:
  virtual const std::vector<StoreProduct>& products() const = 0;
  // Starts buying the product; exactly one of the events follows on a later frame.
  virtual void purchase(const std::string& productId) = 0;
  // Whether the receipt was signed by this store for its product.
  virtual bool verify(const PurchaseReceipt& receipt) const = 0;

  const StoreProduct* product(std::string_view id) const;

  Event<const StoreProduct&, const PurchaseReceipt&> completed;
  Event<const StoreProduct&, PurchaseFailureReason> failed;

  // The world's implementation; one that sells nothing when the world has none.
  static Purchases& of(World& world);
};

}  // namespace plat
