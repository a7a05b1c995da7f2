/*
 * Checks that a receipt id can be credited once and that this survives a restart. markCredited()
 * returns true for a new valid id and records it in a file, from which a later ledger on the same
 * folder answers credited().
 */
#include "platform/services/receipt_ledger.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

class ReceiptLedgerTest : public testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("sniper-ledger-" + std::to_string(::getpid()));
    fs::remove_all(data);
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(ReceiptLedgerTest, AReceiptIsCreditedOnceAcrossStarts) {
  ReceiptLedger first(data);
  EXPECT_FALSE(first.credited("0a1b"));
  EXPECT_TRUE(first.markCredited("0a1b"));
  EXPECT_FALSE(first.markCredited("0a1b"));
  // A second ledger on the same folder stands in for the next start; it can know the id from the
  // file alone.
  ReceiptLedger next(data);
  EXPECT_TRUE(next.credited("0a1b"));
  EXPECT_FALSE(next.markCredited("0a1b"));
  EXPECT_TRUE(next.markCredited("ff00"));
  EXPECT_TRUE(ReceiptLedger(data).credited("ff00"));
}

TEST_F(ReceiptLedgerTest, OnlyReceiptIdsAreRecordedAndReadBack) {
  ReceiptLedger ledger(data);
  const std::string tooLong(65, 'a');
  for (const std::string& bad : {std::string(), std::string("0A1B"), std::string("12 34"),
                                 std::string("../x"), std::string("g0"), tooLong})
    EXPECT_FALSE(ledger.markCredited(bad)) << bad;
  // Written behind the ledger's back after construction, and still seen by the lookups below. The
  // last line has no newline.
  ASSERT_TRUE(DataFolder(data).writeText(ReceiptLedger::kFile, "abc\nnot an id\n\n0123\nzz"));
  EXPECT_TRUE(ledger.credited("abc"));
  EXPECT_TRUE(ledger.credited("0123"));
  EXPECT_FALSE(ledger.credited("not an id"));
  EXPECT_TRUE(ledger.markCredited("beef"));
  // Marking rewrites the file: bad and empty lines are gone, ids are sorted, and each ends in a
  // newline.
  EXPECT_EQ(*DataFolder(data).readText(ReceiptLedger::kFile), "0123\nabc\nbeef\n");
}

TEST_F(ReceiptLedgerTest, WithoutADataFolderItRemembersInMemory) {
  // The empty path means there is no folder to write to.
  ReceiptLedger ledger({});
  EXPECT_TRUE(ledger.markCredited("abc"));
  EXPECT_TRUE(ledger.credited("abc"));
  EXPECT_FALSE(ledger.markCredited("abc"));
}

}  // namespace
}  // namespace plat
