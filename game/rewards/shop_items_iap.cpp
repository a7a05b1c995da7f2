/*
 * Sells gold through the platform's purchase service. wireButtons puts the store's titles and
 * prices on the pack buttons, and a click or invoke leads to Buy; the outcome comes back through
 * the completed and failed signals subscribed in awake. A completed purchase must pass the receipt
 * check, the gold lookup and the ledger before the hub gets the gold; a refusal on the way goes to
 * showError.
 */
#include "game/rewards/shop_items_iap.h"

#include <climits>

#include "game/hub/main_game_runer.h"
#include "game/profile/formater.h"
#include "game/ui/cancel_script.h"
#include "game/ui/widget_tree.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/services/receipt_ledger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace {
constexpr std::string_view kCurrency = "EUR";

std::string failedText(plat::PurchaseFailureReason reason) {
  return "Faild " + std::string(plat::failureReasonName(reason)) + " please try again.";
}
}  // namespace

void ShopItemsIAP::awake() {
  plat::Purchases& store = plat::Purchases::of(*object().world());
  // The handlers hold a Ref and test it, so a report that comes after this component is gone does
  // nothing.
  plat::Ref<ShopItemsIAP> me = this;
  completedHandler_ = store.completed.add([me](const plat::StoreProduct& p, const plat::PurchaseReceipt& r) {
    if (me) me->OnPurchesComplit(p, r);
  });
  failedHandler_ = store.failed.add([me](const plat::StoreProduct& p, plat::PurchaseFailureReason why) {
    if (me) me->OnPurchesFailed(p, why);
  });
}

void ShopItemsIAP::onDestroy() {
  if (auto* store = object().world()->system<plat::Purchases>()) {
    store->completed.remove(completedHandler_);
    store->failed.remove(failedHandler_);
  }
}

void ShopItemsIAP::Buy(const std::string& productId) {
  plat::Purchases::of(*object().world()).purchase(productId);
}

// Reads the gold from the title's first word: "1,200 Gold" gives 1200, while "1,20" and "1200,000"
// give none. A title without a space is read whole.
std::optional<std::int32_t> ShopItemsIAP::goldFromTitle(const std::string& title) {
  std::string word = title.substr(0, title.find(' '));
  // Digits, optionally grouped in threes with ",": "500", "1,200".
  std::int64_t n = 0;
  // group counts the digits since the last comma; -1 means no comma yet.
  int digits = 0, group = -1;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c == ',') {
      // One to three digits must stand before the first comma and exactly three between later
      // ones.
      if (digits == 0 || (group >= 0 && group != 3) || (group < 0 && digits > 3)) return std::nullopt;
      group = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    // Tested after each digit, so n stays far below the 64-bit limit however long the word is.
    if (n > INT32_MAX) return std::nullopt;
    ++digits;
    if (group >= 0) ++group;
  }
  // The last group must be full too; an empty word or a zero amount gives none.
  if (digits == 0 || (group >= 0 && group != 3) || n <= 0) return std::nullopt;
  return std::int32_t(n);
}

std::optional<std::int32_t> ShopItemsIAP::goldOfProduct(const std::string& productId,
                                                        const std::string& title) {
  // A configured amount wins; the title is read when no entry for the product has a positive one.
  for (const plat::ProductConfig& p : plat::Application::config().products)
    if (p.id == productId && p.gold > 0) return p.gold;
  return goldFromTitle(title);
}

void ShopItemsIAP::OnPurchesComplit(const plat::StoreProduct& product, const plat::PurchaseReceipt& receipt) {
  plat::Purchases& store = plat::Purchases::of(*object().world());
  // The receipt must also name this product, so a valid receipt for one pack does not credit
  // another.
  if (receipt.productId != product.id || !store.verify(receipt)) {
    plat::Log::error("shop: a purchase of " + product.id + " came with a receipt that does not verify");
    showError(failedText(plat::PurchaseFailureReason::SignatureInvalid));
    return;
  }
  std::optional<std::int32_t> gold = goldOfProduct(product.id, product.title);
  // This test stands before the ledger, so a purchase with no known amount is not recorded as
  // credited.
  if (!gold) {
    plat::Log::error("shop: the completed purchase of " + product.id + " credits no gold");
    showError(failedText(plat::PurchaseFailureReason::ProductUnavailable));
    return;
  }
  plat::ReceiptLedger ledger(plat::Application::dataPath());
  if (ledger.credited(receipt.id)) {
    plat::Log::error("shop: a purchase of " + product.id + " came with a receipt credited before");
    showError(failedText(plat::PurchaseFailureReason::DuplicateTransaction));
    return;
  }
  // The receipt is recorded before the gold is counted, so no later delivery pays it again.
  if (!ledger.markCredited(receipt.id)) {
    // Without a record a repeated delivery could not be recognised, so nothing is paid.
    plat::Log::error("shop: the purchase of " + product.id + " could not be recorded and was not credited");
    showError(failedText(plat::PurchaseFailureReason::Unknown));
    return;
  }
  // Paid for: on the server at once, not when the count-up ends.
  if (MainGameRuner* hub = MainGameRuner::self()) {
    hub->playGoldAnimation(*gold);
    hub->SaveMainDat();
  }
}

void ShopItemsIAP::OnPurchesFailed(const plat::StoreProduct&, plat::PurchaseFailureReason reason) {
  showError(failedText(reason));
}

void ShopItemsIAP::showError(const std::string& text) {
  if (!ErrorWindow) return;
  // A new message replaces the dialog still open, so they do not pile up.
  if (ErrorWindowB) plat::World::current().destroy(*ErrorWindowB);
  MainGameRuner* hub = MainGameRuner::self();
  plat::GameObject* parent = hub ? hub->safeCanvas() : nullptr;
  plat::GameObject& dialog = plat::instantiate(*ErrorWindow, parent ? &parent->transform() : nullptr);
  ErrorWindowB = &dialog;
  if (auto* cancel = dialog.getComponent<CancelScript>()) cancel->SetWarningMessageShort(text, [] {});
}

void ShopItemsIAP::wireButtons(plat::GameObject& packs) {
  plat::Purchases& store = plat::Purchases::of(*object().world());
  for (const plat::StoreProduct& p : store.products()) {
    plat::GameObject* button = widgets::findChild(packs, p.id);
    if (!button) continue;
    if (auto* title = widgets::findChildComponent<plat::Text>(*button, "Title")) title->setText(p.title);
    if (auto* price = widgets::findChildComponent<plat::Text>(*button, "Price"))
      price->setText(Formater::moneyFormatEur(p.price, kCurrency));
    if (auto* b = button->getComponent<plat::Button>()) {
      plat::Ref<ShopItemsIAP> me = this;
      // The click comes after this loop has ended, so the handler keeps its own copy of the
      // identifier.
      std::string id = p.id;
      b->onClick.add([me, id] {
        if (me) me->Buy(id);
      });
    }
  }
}

bool ShopItemsIAP::invoke(std::string_view method, std::string_view argument) {
  if (method != "Buy") return false;
  Buy(std::string(argument));
  return true;
}
