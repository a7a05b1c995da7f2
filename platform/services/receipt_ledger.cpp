/*
 * Remembers credited receipts as a sorted set that is read afresh for each query and rewritten
 * whole for each new id, so the file, when there is a folder, is the only state.
 */
#include "platform/services/receipt_ledger.h"

namespace plat {

bool ReceiptLedger::isReceiptId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::set<std::string, std::less<>> ReceiptLedger::read() const {
  if (folder_.path().empty()) return memory_;
  std::set<std::string, std::less<>> ids;
  auto text = folder_.readText(kFile);
  if (!text) return ids;
  std::size_t from = 0;
  while (from < text->size()) {
    std::size_t end = text->find('\n', from);
    // The last line may lack its newline: "ab\ncd" gives "ab" from 0 to 2, then "cd" from 3 to 5.
    if (end == std::string::npos) end = text->size();
    std::string_view line(text->data() + from, end - from);
    if (isReceiptId(line)) ids.emplace(line);
    from = end + 1;
  }
  return ids;
}

bool ReceiptLedger::credited(std::string_view receiptId) const { return read().contains(receiptId); }

bool ReceiptLedger::markCredited(std::string_view receiptId) {
  if (!isReceiptId(receiptId)) return false;
  auto ids = read();
  // A duplicate stops here, before anything is written.
  if (!ids.emplace(receiptId).second) return false;
  if (folder_.path().empty()) {
    memory_ = std::move(ids);
    return true;
  }
  std::string text;
  for (const std::string& id : ids) text += id + "\n";
  return folder_.writeText(kFile, text);
}

}  // namespace plat
