// The SQLite store's writer: concurrent writes are committed together in one transaction, each in
// its own savepoint. What a caller is told must match what the file holds: a write that returned is
// stored, a write that threw left nothing behind, whatever else shared its transaction.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/sqlite_store.h"

namespace server::testing {
namespace {

using std::chrono::milliseconds;

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sniper-store-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SqliteOptions options;
    options.path = dir_ + "/store.sqlite";
    store_ = openSqliteStore(options);
  }
  void TearDown() override {
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  Deadline in(milliseconds ms) const { return SteadyClock::now() + ms; }

  // The value stored under this name, read through a read connection (committed data only).
  std::optional<std::int64_t> committed(const std::string& name) {
    std::optional<std::int64_t> value;
    store_->read(in(milliseconds(2000)), [&](Tx& tx) {
      if (auto row = tx.one("SELECT meta_value FROM server_meta WHERE meta_name = ?", {name})) {
        value = row->integer(0);
      }
    });
    return value;
  }

  static void insert(Tx& tx, const std::string& name, std::int64_t value) {
    tx.exec("INSERT INTO server_meta (meta_name, meta_value) VALUES (?, ?)", {name, value});
  }

  std::string dir_;
  std::unique_ptr<Store> store_;
};

enum class Outcome { kStored, kThrew };

// Writers of three kinds run at once behind a first write that holds the writer, so that they queue
// up and share transactions: plain inserts, inserts whose body then fails, and inserts whose body
// then breaks a constraint. Each caller's outcome must match the file.
TEST_F(SqliteStoreTest, AFailingWriteRollsBackAloneAndTheOthersCommit) {
  constexpr int kWriters = 24;
  std::atomic<bool> holding{false};
  std::atomic<int> calling{0};
  std::atomic<bool> sharedATransaction{false};
  std::thread holder([&] {
    store_->write(in(milliseconds(5000)), [&](Tx& tx) {
      insert(tx, "holder", 1);
      holding = true;
      while (calling.load() < kWriters) std::this_thread::yield();
      std::this_thread::sleep_for(milliseconds(100));  // let the last callers reach the queue
    });
  });
  while (!holding) std::this_thread::yield();
  std::vector<Outcome> outcomes(kWriters);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      std::string name = "w" + std::to_string(i);
      ++calling;
      try {
        store_->write(in(milliseconds(5000)), [&](Tx& tx) {
          insert(tx, name, i);
          // More rows here than committed ones: this write shares its transaction with others.
          Sql count = "SELECT COUNT(*) FROM server_meta WHERE meta_name LIKE 'w%'";
          std::int64_t here = tx.one(count, {})->integer(0), done = 0;
          store_->read(in(milliseconds(2000)), [&](Tx& r) { done = r.one(count, {})->integer(0); });
          if (here > done + 1) sharedATransaction = true;
          if (i % 3 == 1) throw std::runtime_error("the handler failed");
          if (i % 3 == 2) insert(tx, "holder", 2);  // primary key taken: the statement fails
        });
        outcomes[static_cast<std::size_t>(i)] = Outcome::kStored;
      } catch (const std::exception&) {
        outcomes[static_cast<std::size_t>(i)] = Outcome::kThrew;
      }
    });
  }
  holder.join();
  for (auto& t : writers) t.join();

  EXPECT_TRUE(sharedATransaction) << "the writes never shared a transaction";
  EXPECT_EQ(committed("holder"), 1);
  for (int i = 0; i < kWriters; ++i) {
    std::string name = "w" + std::to_string(i);
    bool shouldStore = i % 3 == 0;
    EXPECT_EQ(outcomes[static_cast<std::size_t>(i)], shouldStore ? Outcome::kStored : Outcome::kThrew)
        << name;
    EXPECT_EQ(committed(name), shouldStore ? std::optional<std::int64_t>(i) : std::nullopt) << name;
  }
}

TEST_F(SqliteStoreTest, AFailingWriteKeepsItsOwnErrorForTheCaller) {
  EXPECT_THROW(store_->write(in(milliseconds(2000)), [](Tx&) { throw std::logic_error("a defect"); }),
               std::logic_error);
  try {
    store_->write(in(milliseconds(2000)),
                  [](Tx&) { throw StoreError(StoreError::Kind::kRetry, "store offline"); });
    ADD_FAILURE() << "no error";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.kind(), StoreError::Kind::kRetry);
  }
  store_->write(in(milliseconds(2000)), [](Tx& tx) { insert(tx, "after", 7); });
  EXPECT_EQ(committed("after"), 7);
}

// Behind a slow write: a write whose deadline passes while it is queued is withdrawn without running;
// an insert that runs past its deadline is interrupted, which can make SQLite drop the whole shared
// transaction. Either way every caller's outcome matches the file, and the store goes on working.
TEST_F(SqliteStoreTest, DeadlinesPassedInTheQueueOrInAStatementStoreNothing) {
  std::atomic<bool> slowRunning{false};
  std::thread slow([&] {
    store_->write(in(milliseconds(5000)), [&](Tx& tx) {
      insert(tx, "slow", 1);
      slowRunning = true;
      std::this_thread::sleep_for(milliseconds(300));
    });
  });
  while (!slowRunning) std::this_thread::yield();

  std::map<std::string, Outcome> outcomes;
  std::mutex mutex;
  auto attempt = [&](const std::string& name, Deadline deadline, bool endless) {
    Outcome outcome = Outcome::kStored;
    try {
      store_->write(deadline, [&](Tx& tx) {
        insert(tx, name, 1);
        if (endless) {
          tx.exec(
              "INSERT INTO server_meta (meta_name, meta_value) WITH RECURSIVE n(i) AS "
              "(SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT 'n' || i, i FROM n",
              {});
        }
      });
    } catch (const StoreError& e) {
      EXPECT_EQ(e.kind(), StoreError::Kind::kRetry) << name << ": " << e.what();
      outcome = Outcome::kThrew;
    }
    std::lock_guard lock(mutex);
    outcomes[name] = outcome;
  };
  // Started a little apart so that they most likely queue in this order.
  std::vector<std::thread> writers;
  writers.emplace_back(attempt, "before", in(milliseconds(5000)), false);
  std::this_thread::sleep_for(milliseconds(20));
  writers.emplace_back(attempt, "endless", in(milliseconds(500)), true);
  std::this_thread::sleep_for(milliseconds(20));
  writers.emplace_back(attempt, "after", in(milliseconds(5000)), false);
  attempt("queued", in(milliseconds(50)), false);
  for (auto& t : writers) t.join();
  slow.join();

  EXPECT_EQ(outcomes["queued"], Outcome::kThrew);
  EXPECT_EQ(outcomes["endless"], Outcome::kThrew);
  EXPECT_EQ(committed("slow"), 1);
  for (const auto& [name, outcome] : outcomes) {
    EXPECT_EQ(committed(name).has_value(), outcome == Outcome::kStored) << name;
  }
  EXPECT_EQ(committed("n1"), std::nullopt);
  store_->write(in(milliseconds(2000)), [](Tx& tx) { insert(tx, "next", 1); });
  EXPECT_EQ(committed("next"), 1);
}

// Deadline::max() stands for no limit: such a write waits for its answer, however long.
TEST_F(SqliteStoreTest, AWriteWithoutADeadlineIsAnswered) {
  store_->write(Deadline::max(), [](Tx& tx) { insert(tx, "unlimited", 7); });
  EXPECT_EQ(committed("unlimited"), 7);
}

// Commits are synced in full unless the store is opened with kNormal; SQLite reports the level the
// writer connection runs at (2 = FULL, 1 = NORMAL).
TEST_F(SqliteStoreTest, DurabilityIsFullUnlessNormalIsAsked) {
  struct Case {
    std::optional<SqliteSync> asked;
    std::int64_t level;
  };
  for (const Case& c : {Case{std::nullopt, 2}, Case{SqliteSync::kFull, 2}, Case{SqliteSync::kNormal, 1}}) {
    store_.reset();
    SqliteOptions options;
    options.path = dir_ + "/store.sqlite";
    if (c.asked) options.synchronous = *c.asked;
    store_ = openSqliteStore(options);
    std::int64_t level = -1;
    store_->write(in(milliseconds(2000)),
                  [&](Tx& tx) { level = tx.one("PRAGMA synchronous", {})->integer(0); });
    EXPECT_EQ(level, c.level);
  }
}

// The write-ahead log is copied back into the database file while the store stays open (SQLite
// would otherwise do it inside a commit, with every other write waiting).
TEST_F(SqliteStoreTest, TheLogIsCheckpointedWhileTheStoreIsOpen) {
  const std::string file = dir_ + "/store.sqlite";
  auto before = std::filesystem::file_size(file);
  std::string filler(3000, 'x');
  for (int i = 0; i < 1500; ++i) {
    store_->write(in(milliseconds(2000)), [&](Tx& tx) {
      tx.exec("INSERT INTO server_meta (meta_name, meta_value) VALUES (? || ?, 0)", {filler, i});
    });
  }
  // The checkpoint runs on its own thread: wait for it (generously) rather than for a fixed time.
  for (int i = 0; i < 500 && std::filesystem::file_size(file) < before + 1500 * 3000; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_GE(std::filesystem::file_size(file), before + 1500 * 3000);
}

// Under writes that never pause and readers that always hold a snapshot, the WAL must still start
// over from its beginning now and then. Some 200 MB of pages go through it here; never started over,
// its file ends that large, while each cycle (16 MiB and what comes in during a pass) stays far below.
TEST_F(SqliteStoreTest, TheLogStaysBoundedUnderSteadyWritesAndReads) {
  const std::string wal = dir_ + "/store.sqlite-wal";
  constexpr int kWriters = 8, kWritesEach = 1500;  // 12000 rows of 3000 bytes: about 36 MB
  // Deadlines are generous: the test is about the log's size, not about latency on a busy machine.
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        store_->read(in(milliseconds(60000)),
                     [](Tx& tx) { tx.query("SELECT COUNT(*) FROM server_meta", {}); });
      }
    });
  }
  std::vector<std::thread> writers;
  std::string filler(3000, 'x');
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kWritesEach; ++i) {
        store_->write(in(milliseconds(60000)), [&](Tx& tx) {
          tx.exec("INSERT INTO server_meta (meta_name, meta_value) VALUES (? || ? || ?, 0)",
                  {filler, w, i * 10});
        });
      }
    });
  }
  for (auto& t : writers) t.join();
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_LT(std::filesystem::file_size(wal), 64u * 1024 * 1024);
}

}  // namespace
}  // namespace server::testing
