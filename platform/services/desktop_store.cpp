/*
 * Carries a purchase from request to event in stages. purchase() parks one product in pending_,
 * answers collect in answers_, and beginFrameInput() pairs the two and queues a closure in
 * results_ that raises completed or failed. Refused requests skip the pairing and go straight into
 * results_. Receipts are signed with a key that secret() loads or creates on first use, and
 * verify() recomputes that signature, so a receipt stays good only as long as the key does.
 */
#include "platform/services/desktop_store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "platform/core/log.h"

namespace plat {
namespace {

constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kSignatureHex = 64;

// Writes the high four bits first, so byte 47 becomes "2f" (47 >> 4 is 2, 47 & 15 is 15). Output
// is twice the input length: 32 secret bytes give 64 characters.
std::string hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

bool isHex(std::string_view s, std::size_t length) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Secrets and receipt ids come from the system's cryptographic generator, not the game's seeded one.
std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), int(buf.size())) != 1) throw std::runtime_error("no random bytes");
  return hex(buf.data(), buf.size());
}

}  // namespace

DesktopStore::DesktopStore(std::filesystem::path dataFolder, std::vector<StoreProduct> products)
    : folder_(std::move(dataFolder)), products_(std::move(products)) {}

// Caches the key in secret_, so the file is consulted at most once per object. When a new key
// cannot be written, it still serves this run, but receipts signed with it will not verify after a
// restart.
const std::string& DesktopStore::secret() const {
  if (!secret_.empty()) return secret_;
  if (!folder_.path().empty()) {
    if (auto text = folder_.readText(kSecretFile)) {
      std::string s = *text;
      // The file holds the 64 digits and a newline, 65 bytes in all; the newline has to go before
      // the exact length check in isHex.
      if (!s.empty() && s.back() == '\n') s.pop_back();
      if (isHex(s, kSecretBytes * 2)) return secret_ = s;
      // A damaged secret is kept aside, not trusted; receipts signed with it no longer verify.
      folder_.moveAside(kSecretFile, std::string(kSecretFile) + ".bad");
      Log::error("store: the installation's secret was not valid and was replaced");
    }
  }
  secret_ = randomHex(kSecretBytes);
  if (!folder_.path().empty() && !folder_.writeText(kSecretFile, secret_ + "\n", true))
    Log::error("store: the installation's secret could not be written");
  return secret_;
}

// The HMAC key is the hex text itself, not the bytes it spells. Receipt ids are hex only, so the
// newline after the id marks its end without ambiguity. Any change to this message layout
// invalidates receipts already issued.
std::string DesktopStore::sign(const std::string& receiptId, const std::string& productId) const {
  const std::string& key = secret();
  std::string message = "receipt/1\n" + receiptId + "\n" + productId;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
            message.size(), mac, &length))
    throw std::runtime_error("HMAC failed");
  return hex(mac, length);
}

// The shape checks must come first: they guarantee the 64 characters that the fixed-length
// comparison reads. A receipt for a product that is no longer configured fails here too, however
// it was signed. CRYPTO_memcmp takes the same time wherever the first difference lies.
bool DesktopStore::verify(const PurchaseReceipt& receipt) const {
  if (!isHex(receipt.id, kIdBytes * 2) || !isHex(receipt.signature, kSignatureHex) ||
      !product(receipt.productId))
    return false;
  std::string expected = sign(receipt.id, receipt.productId);
  return CRYPTO_memcmp(expected.data(), receipt.signature.data(), kSignatureHex) == 0;
}

void DesktopStore::purchase(const std::string& productId) {
  const StoreProduct* p = product(productId);
  StoreProduct asked = p ? *p : StoreProduct{productId, "", 0};
  // An unknown product is reported as such even while another purchase waits. Either refusal
  // leaves pending_ untouched, and the closure holds its own copy of the product.
  if (!p || pending_) {
    auto reason =
        !p ? PurchaseFailureReason::ProductUnavailable : PurchaseFailureReason::ExistingPurchasePending;
    results_.push_back([this, asked, reason] {
      failed.invoke(asked, reason);
      return true;
    });
    return;
  }
  pending_ = asked;
}

void DesktopStore::beginFrameInput() {
  // Uses up at most one answer a frame, and only when a purchase waits for it.
  if (pending_ && !answers_.empty()) {
    Answer a = answers_.front();
    answers_.pop_front();
    StoreProduct p = *pending_;
    pending_.reset();
    // A replay with no earlier completed receipt has nothing to hand back, so it ends as a failure
    // with reason Unknown.
    if (a == Answer::Fail || a == Answer::Cancel || (a == Answer::Replay && !last_)) {
      auto reason = a == Answer::Cancel ? PurchaseFailureReason::UserCancelled
                    : a == Answer::Fail ? PurchaseFailureReason::PaymentDeclined
                                        : PurchaseFailureReason::Unknown;
      results_.push_back([this, p, reason] {
        failed.invoke(p, reason);
        return true;
      });
    } else {
      PurchaseReceipt r;
      if (a == Answer::Replay) {
        // The receipt keeps the product it was first issued for, while the event carries the
        // product just asked for; the two can differ.
        r = *last_;
      } else {
        r.id = randomHex(kIdBytes);
        r.productId = p.id;
        r.signature = sign(r.id, r.productId);
        // A forged receipt is not stored in last_, so a later replay returns the last correctly
        // signed one.
        if (a == Answer::Forge)
          r.signature = sign(r.id, r.productId + "#forged");  // signed, but not what this store signs
        else
          last_ = r;
      }
      results_.push_back([this, p, r] {
        if (completed.empty()) return false;
        completed.invoke(p, r);
        return true;
      });
    }
  }
  // In order; a completion nobody listens for waits, and so does everything after it.
  while (!results_.empty() && results_.front()()) results_.pop_front();
}

namespace {
// Both conversions read this table, so each spelling is set in one place.
constexpr std::pair<const char*, DesktopStore::Answer> kStoreAnswers[] = {
    {"complete", DesktopStore::Answer::Complete},
    {"fail", DesktopStore::Answer::Fail},
    {"cancel", DesktopStore::Answer::Cancel},
    {"forge", DesktopStore::Answer::Forge},
    {"replay", DesktopStore::Answer::Replay}};
}  // namespace

const char* DesktopStore::answerWord(Answer answer) {
  for (const auto& [word, a] : kStoreAnswers)
    if (a == answer) return word;
  return "";
}

std::optional<DesktopStore::Answer> DesktopStore::answerFromWord(std::string_view word) {
  for (const auto& [w, a] : kStoreAnswers)
    if (word == w) return a;
  return std::nullopt;
}

void DesktopStore::playerAnswer(Answer a) {
  if (playerTap_ && !playerTap_({"store", {answerWord(a)}})) return;
  answer(a);
}

}  // namespace plat
