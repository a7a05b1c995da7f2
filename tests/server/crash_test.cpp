// The server process is killed with SIGKILL while clients are writing; after a restart on the same
// store (a SQLite file with either durability, or a PostgreSQL database) the store holds every write
// that had been answered, and a SQLite file passes its integrity check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "server/access_keys.h"
#include "server/values.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_process.h"

namespace server::testing {
namespace {

// One write the server has answered, with the id it gave. Entries are added after the answer
// arrives, so each of them must survive the kill.
struct Written {
  std::string mainKey, name, id;
};

// One kind of store to run the test on; the options are extra command line arguments for the
// server.
struct StoreCase {
  const char* name;
  const char* store;  // "sqlite" or "postgresql"
  std::vector<std::string> options;
};

// GoogleTest finds this through the parameter's namespace and prints the case's name instead of
// its raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class Crash : public ::testing::TestWithParam<StoreCase> {
 protected:
  void SetUp() override {
    if (std::string(GetParam().store) == "postgresql") {
      std::string reason;
      cluster_ = PgCluster::start(&reason);
      // A skip in SetUp also keeps the test body from running, so a machine where no cluster
      // starts reports a skip and not a failure.
      if (!cluster_) GTEST_SKIP() << reason;
      address_ = cluster_->createDatabase();
    } else {
      // mkdtemp writes the final name over the X characters, so the template has to be a writable
      // array.
      char tmpl[] = "/tmp/sniper-crash-XXXXXX";
      ASSERT_NE(mkdtemp(tmpl), nullptr);
      dir_ = tmpl;
      address_ = "sqlite:" + dir_ + "/store.sqlite";
    }
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Both runs of the server get the same address and key, so the second one opens the store the
  // first left behind and accepts the same clients.
  std::unique_ptr<ServerProcess> start(int port) {
    std::vector<std::string> extra = GetParam().options;
    extra.push_back("--quiet");
    return std::make_unique<ServerProcess>(SNIPER_SERVER_BIN, port, address_, key_, extra);
  }

  std::unique_ptr<PgCluster> cluster_;
  std::string dir_, address_;
  std::string key_ = AccessKeys::generate();
};

TEST_P(Crash, KillDuringWritesLosesNothingAnswered) {
  int port = freeLoopbackPort();
  auto server = start(port);
  ASSERT_TRUE(server->waitReady());

  std::mutex mutex;
  std::vector<Written> written;
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c) {
    clients.emplace_back([&, c] {
      GameClient client(port, key_);
      auto id = client.post(1, "G-crash-" + std::to_string(c), "Crash");
      auto main = id ? client.post(2, *id) : std::nullopt;
      if (!main) return;
      std::string mainKey(splitFields(*main)[11]);
      for (int n = 0; !stop && n < 100000; ++n) {
        std::string name = "P" + std::to_string(c) + "_" + std::to_string(n);
        auto part = client.post(13, "", name + "$1$" + mainKey + "$1");
        // A write without an answer may or may not have been stored, so it is left out of the list
        // and nothing is claimed about it.
        if (!part) break;  // the server is gone
        std::lock_guard lock(mutex);
        written.push_back({mainKey, name, *part});
        ++answered;
      }
    });
  }
  // Waits at most 2000 x 5 ms = 10 seconds for 200 answers.
  for (int i = 0; i < 2000 && answered < 200; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server->stop(SIGKILL);
  // Set after the kill, so the clients are still writing when it strikes. Joining them then makes
  // it fine to read the list without the lock.
  stop = true;
  for (auto& t : clients) t.join();
  ASSERT_GE(written.size(), 200u);

  // The file is checked before the server opens it again. SQLite does its own recovery of an
  // interrupted transaction when this connection first reads.
  if (!dir_.empty()) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/store.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
  }

  server = start(port);
  ASSERT_TRUE(server->waitReady());
  GameClient client(port, key_);
  std::map<std::string, std::string> lists;
  for (const Written& w : written) {
    if (!lists.count(w.mainKey)) {
      auto list = client.post(11, w.mainKey);
      ASSERT_TRUE(list);
      // Separators at both ends let the first and last entries match like the others. Searching
      // for ";7$P0_1$1$1;" cannot hit an entry with id 17.
      lists[w.mainKey] = ";" + *list + ";";
    }
    EXPECT_NE(lists[w.mainKey].find(";" + w.id + "$" + w.name + "$1$1;"), std::string::npos) << w.name;
  }
}

// The last argument names the instances, such as SqliteFull; GoogleTest needs these names to be
// unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, Crash,
                         ::testing::Values(StoreCase{"SqliteFull", "sqlite", {}},
                                           StoreCase{"SqliteNormal", "sqlite", {"--sqlite-sync", "normal"}},
                                           StoreCase{"Postgres", "postgresql", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace server::testing
