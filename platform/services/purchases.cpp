#include "platform/services/purchases.h"

#include <array>

namespace plat {
namespace {

// Indexed by the enum's value, so the order must match PurchaseFailureReason: UserCancelled is 4
// and reads the fifth entry.
constexpr std::array<std::string_view, 8> kReasons{
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};

// A world without a store: nothing to buy, and every purchase fails as unavailable.
class NoStore : public Purchases {
 public:
  const std::vector<StoreProduct>& products() const override { return none_; }
  void purchase(const std::string& productId) override { asked_.push_back(productId); }
  bool verify(const PurchaseReceipt&) const override { return false; }
  void beginFrameInput() override {
    std::vector<std::string> now;
    // Swapping first lets a failed listener call purchase() again; that request waits for the next
    // frame instead of growing the list being walked.
    now.swap(asked_);
    for (const std::string& id : now)
      failed.invoke(StoreProduct{id, "", 0}, PurchaseFailureReason::PurchasingUnavailable);
  }

 private:
  std::vector<StoreProduct> none_;
  std::vector<std::string> asked_;
};

}  // namespace

std::string_view failureReasonName(PurchaseFailureReason reason) {
  auto i = std::size_t(reason);
  return i < kReasons.size() ? kReasons[i] : "Unknown";
}

const StoreProduct* Purchases::product(std::string_view id) const {
  for (const StoreProduct& p : products())
    if (p.id == id) return &p;
  return nullptr;
}

Purchases& Purchases::of(World& world) {
  if (auto* s = world.system<Purchases>()) return *s;
  return world.addSystem<NoStore>();
}

}  // namespace plat
