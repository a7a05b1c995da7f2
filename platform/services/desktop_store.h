#pragma once
// The in-app store on a desktop: it sells the configured products, asks the player to confirm a
// purchase (the window's purchase dialog answers, a headless run's script answers with
// `store complete | fail | cancel | forge | replay`), and signs every completed purchase as a
// receipt: HMAC-SHA-256 over the receipt id and product id with a secret of this installation,
// kept in the data folder ("store.secret", readable by its owner only, never logged).
//   - complete: a new receipt, correctly signed;
//   - fail: the payment is declined; cancel: the player said no;
//   - forge: a completion whose receipt was not signed with this installation's secret;
//   - replay: a completion that hands back the last completed receipt again.
// Answers given while no purchase waits are kept for the next one (a script may answer ahead).
// Results arrive from the world's frame, and a completion waits until something listens for it,
// as a real store keeps an unfinished purchase until the game takes it.

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/player_answer.h"
#include "platform/services/purchases.h"
#include "platform/storage/data_folder.h"

namespace plat {

class DesktopStore : public Purchases {
 public:
  static constexpr std::string_view kSecretFile = "store.secret";
  enum class Answer { Complete, Fail, Cancel, Forge, Replay };

  // An empty folder path: the secret lives in memory for this run only.
  DesktopStore(std::filesystem::path dataFolder, std::vector<StoreProduct> products);

  const std::vector<StoreProduct>& products() const override { return products_; }
  void purchase(const std::string& productId) override;
  bool verify(const PurchaseReceipt& receipt) const override;

  // The product whose purchase waits for the player's answer, or nullptr.
  const StoreProduct* confirming() const { return pending_ ? &*pending_ : nullptr; }
  void answer(Answer answer) { answers_.push_back(answer); }
  // The player's answer in the window's purchase confirmation: heard by the player tap, then as
  // answer (unless the tap keeps it).
  void playerAnswer(Answer answer);
  void setPlayerTap(PlayerAnswerTap tap) { playerTap_ = std::move(tap); }
  // The answer as a script spells it ("complete", "fail", "cancel", "forge", "replay"), and back.
  static const char* answerWord(Answer answer);
  static std::optional<Answer> answerFromWord(std::string_view word);

  void beginFrameInput() override;

 private:
  std::string sign(const std::string& receiptId, const std::string& productId) const;
  const std::string& secret() const;

  mutable DataFolder folder_;  // the secret is made on first use, from const verify()
  std::vector<StoreProduct> products_;
  std::optional<StoreProduct> pending_;
  std::deque<Answer> answers_;
  std::deque<std::function<bool()>> results_;  // each true once delivered
  std::optional<PurchaseReceipt> last_;
  mutable std::string secret_;
  PlayerAnswerTap playerTap_;
};

}  // namespace plat
