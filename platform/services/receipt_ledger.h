#pragma once
// The receipts this installation has credited, so that each completed purchase pays once however
// often it is delivered. Kept in the data folder ("receipts.credited", one receipt id a line);
// without a data folder, in memory. Lines that are not receipt ids are ignored when read.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage/data_folder.h"

namespace plat {

class ReceiptLedger {
 public:
  static constexpr std::string_view kFile = "receipts.credited";

  explicit ReceiptLedger(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

  bool credited(std::string_view receiptId) const;
  // Records the id before its purchase is credited. False when it was credited already, is not
  // a receipt id, or could not be recorded: then nothing may be credited.
  bool markCredited(std::string_view receiptId);

  static bool isReceiptId(std::string_view id);

 private:
  std::set<std::string, std::less<>> read() const;

  DataFolder folder_;
  std::set<std::string, std::less<>> memory_;
};

}  // namespace plat
