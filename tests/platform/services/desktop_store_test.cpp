/*
 * Drives a store through purchases on a world stepped by hand and checks what its listeners hear.
 * A purchase waits until answer() is called, and its result reaches the completed or failed
 * listeners during a later world step, so the tests call purchase, answer, step in that order.
 * Receipts collected on completion are then put through verify(), which depends on a secret kept
 * in the data folder. Stores made on the same folder therefore accept each other's receipts.
 */
#include "platform/services/desktop_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/log_capture.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using Answer = DesktopStore::Answer;

class DesktopStoreTest : public testing::Test {
 protected:
  // The process id in the folder name keeps test runs that overlap apart, and removing the folder
  // first clears what an aborted run with the same id left. The folder must be empty before the
  // store is made, or an old secret would be picked up.
  void SetUp() override {
    data = fs::temp_directory_path() / ("sniper-store-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    store = &makeStore(world);
    // Results are kept as text in order of arrival, so one comparison checks kind, product,
    // reason, order and count. Receipts grow on completions alone, so their indices skip failed
    // purchases.
    store->completed.add([this](const StoreProduct& p, const PurchaseReceipt& r) {
      results.push_back("completed " + p.id);
      receipts.push_back(r);
    });
    store->failed.add([this](const StoreProduct& p, PurchaseFailureReason why) {
      results.push_back("failed " + p.id + " " + std::string(failureReasonName(why)));
    });
  }
  void TearDown() override { fs::remove_all(data); }
  // Tests call this with a second world to get another store on the same folder, as a restart
  // would.
  DesktopStore& makeStore(World& w) {
    return w.addSystem<DesktopStore>(
        data, std::vector<StoreProduct>{{"gold_100", "100 Gold", 99}, {"gold_550", "550 Gold", 499}});
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.f / 60);
  }
  World world;
  fs::path data;
  DesktopStore* store = nullptr;
  std::vector<std::string> results;
  std::vector<PurchaseReceipt> receipts;
};

TEST_F(DesktopStoreTest, APurchaseWaitsForItsConfirmationAndEndsWithOneResult) {
  struct Case {
    Answer answer;
    const char* result;
  } cases[] = {{Answer::Complete, "completed gold_550"},
               {Answer::Fail, "failed gold_550 PaymentDeclined"},
               {Answer::Cancel, "failed gold_550 UserCancelled"}};
  // The cases share one store, so each also shows that the previous purchase has ended and no
  // longer blocks a new one.
  for (const Case& c : cases) {
    results.clear();
    store->purchase("gold_550");
    step(3);
    ASSERT_NE(store->confirming(), nullptr);
    EXPECT_EQ(store->confirming()->id, "gold_550");
    EXPECT_TRUE(results.empty()) << "nothing before the player answers";
    store->answer(c.answer);
    EXPECT_TRUE(results.empty()) << "never inside the call";
    step();
    EXPECT_EQ(results, std::vector<std::string>{c.result});
    EXPECT_EQ(store->confirming(), nullptr);
  }
}

TEST_F(DesktopStoreTest, UnknownProductsAndASecondPurchaseMeanwhileFail) {
  store->purchase("gold_9999");
  store->purchase("gold_100");
  store->purchase("gold_550");
  // One step delivers both failures, in the order of the calls. The refusal of gold_550 comes from
  // gold_100 still waiting, not from the unknown gold_9999.
  step();
  EXPECT_EQ(results, (std::vector<std::string>{"failed gold_9999 ProductUnavailable",
                                               "failed gold_550 ExistingPurchasePending"}));
  // The refused purchase has not displaced the one being confirmed.
  EXPECT_EQ(store->confirming()->id, "gold_100");
}

TEST_F(DesktopStoreTest, ReceiptsVerifyOnlyAsSignedAndEachIsNew) {
  for (int i = 0; i < 2; ++i) {
    store->purchase("gold_100");
    store->answer(Answer::Complete);
    step();
  }
  ASSERT_EQ(receipts.size(), 2u);
  EXPECT_NE(receipts[0].id, receipts[1].id);
  for (const auto& r : receipts) EXPECT_TRUE(store->verify(r));
  PurchaseReceipt other = receipts[0];
  other.productId = "gold_550";  // the same signature for a dearer pack
  PurchaseReceipt flipped = receipts[0];
  // The replacement differs whatever the character was: 'a' becomes 'b', and anything else becomes
  // 'a'.
  flipped.signature[10] = flipped.signature[10] == 'a' ? 'b' : 'a';
  PurchaseReceipt shortened = receipts[0];
  shortened.signature.pop_back();
  PurchaseReceipt renamed = receipts[0];
  // This id is genuine but belongs to the other receipt, so the signature has to cover the id as
  // well as the product.
  renamed.id = receipts[1].id;
  for (const auto& bad : {other, flipped, shortened, renamed}) EXPECT_FALSE(store->verify(bad));

  // A forged completion carries a receipt that does not verify; a replay hands back the last one.
  store->purchase("gold_100");
  store->answer(Answer::Forge);
  step();
  store->purchase("gold_100");
  store->answer(Answer::Replay);
  step();
  ASSERT_EQ(receipts.size(), 4u);
  EXPECT_FALSE(store->verify(receipts[2]));
  // The forged receipt at index 2 came later, yet the replay repeats index 1, the last one that
  // was properly signed. It verifies too, so verify() cannot tell a replay from a first delivery;
  // the repeated id can.
  EXPECT_EQ(receipts[3].id, receipts[1].id);
  EXPECT_TRUE(store->verify(receipts[3]));
}

TEST_F(DesktopStoreTest, TheSecretIsTheInstallationsOwnKeptForItsOwnerAndNeverLogged) {
  headless::LogCapture log(false);
  store->purchase("gold_100");
  store->answer(Answer::Complete);
  step();
  ASSERT_EQ(receipts.size(), 1u);
  struct stat st {};
  ASSERT_EQ(::stat((data / DesktopStore::kSecretFile).c_str(), &st), 0);
  // The mask keeps the permission bits: 0600 lets the owner read and write and gives group and
  // others nothing.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string secret = *DataFolder(data).readText(DesktopStore::kSecretFile);
  EXPECT_EQ(secret.size(), 65u);
  // The search leaves out the last of the 65 characters, so a secret logged without it would still
  // be found.
  EXPECT_FALSE(log.contains(secret.substr(0, 64)));

  // The next start of the same installation verifies it; another installation does not.
  World again;
  EXPECT_TRUE(makeStore(again).verify(receipts[0]));
  // The folder lies below the fixture's own, so TearDown removes it too.
  fs::path elsewhere = data / "other";
  World other;
  EXPECT_FALSE(
      other.addSystem<DesktopStore>(elsewhere, std::vector<StoreProduct>{{"gold_100", "100 Gold", 99}})
          .verify(receipts[0]));
}

TEST_F(DesktopStoreTest, ADamagedSecretIsSetAsideAndReplaced) {
  // The fixture's store already exists here, so the test relies on the secret being read after
  // construction.
  ASSERT_TRUE(DataFolder(data).writeText(DesktopStore::kSecretFile, "not a secret\n"));
  headless::LogCapture log(false);
  store->purchase("gold_100");
  store->answer(Answer::Complete);
  step();
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_TRUE(store->verify(receipts[0]));
  EXPECT_TRUE(DataFolder(data).exists("store.secret.bad"));
  // The damaged text had 13 characters, so a length of 65 shows that a new secret was written.
  EXPECT_EQ(DataFolder(data).readText(DesktopStore::kSecretFile)->size(), 65u);
  EXPECT_TRUE(log.contains("store: the installation's secret was not valid"));
}

TEST_F(DesktopStoreTest, ACompletionWaitsUntilSomethingListens) {
  World quiet;
  DesktopStore& s = makeStore(quiet);
  s.purchase("gold_100");
  s.answer(Answer::Complete);
  for (int i = 0; i < 5; ++i) quiet.step(1.f / 60);
  int got = 0;
  s.completed.add([&](const StoreProduct&, const PurchaseReceipt&) { ++got; });
  // The first step with a listener delivers the held completion; the second shows that it is not
  // delivered again.
  quiet.step(1.f / 60);
  quiet.step(1.f / 60);
  EXPECT_EQ(got, 1);
}

}  // namespace
}  // namespace plat
