// The layer that gathers a commit's WAL frames into one write. What it must never change: once a
// commit has returned, the WAL file on disk holds it completely, with valid checksums, so that a
// crash right then (the files as they are) recovers every committed row. The cases cover small
// commits, a commit larger than one write of the layer below, and a transaction whose pages spill
// from a tiny page cache, so that SQLite rewrites frames of the open transaction and their checksums.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "server/sqlite_wal_vfs.h"

namespace server::testing {
namespace {

struct Db {
  sqlite3* db = nullptr;
  Db(const std::string& path, const char* vfs) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs), SQLITE_OK);
  }
  ~Db() { sqlite3_close(db); }
  void run(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
  }
  std::string text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    std::string out;
    if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
  }
};

struct Case {
  const char* name;
  int cachePages;    // the writer's page cache
  int transactions;  // committed one after another
  int rowsEach;      // rows inserted per transaction
  int rowBytes;      // payload per row
  bool rewriteInTx;  // update every row again inside the same transaction
};

class SqliteWalVfsTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sniper-walvfs-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_P(SqliteWalVfsTest, EveryReturnedCommitIsInTheFileAndRecovers) {
  const Case& c = GetParam();
  const std::string path = dir_ + "/db.sqlite", copy = dir_ + "/copy.sqlite";
  Db writer(path, walGatheringVfsName());
  writer.run("PRAGMA journal_mode = WAL");
  writer.run("PRAGMA synchronous = NORMAL");
  writer.run("PRAGMA wal_autocheckpoint = 0");  // committed pages stay in the WAL for the copy
  writer.run("PRAGMA cache_size = " + std::to_string(c.cachePages));
  writer.run("CREATE TABLE t (id INTEGER PRIMARY KEY, body TEXT NOT NULL, n INTEGER NOT NULL)");
  for (int t = 0; t < c.transactions; ++t) {
    writer.run("BEGIN IMMEDIATE");
    writer.run("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
               std::to_string(c.rowsEach) + ") INSERT INTO t (body, n) SELECT printf('%." +
               std::to_string(c.rowBytes) + "c', 'x'), i FROM k");
    if (c.rewriteInTx) writer.run("UPDATE t SET n = n + 1000000");
    writer.run("COMMIT");
  }
  // The files exactly as they are now, the writer still open: what a crash at this moment leaves.
  std::filesystem::copy_file(path, copy);
  std::filesystem::copy_file(path + "-wal", copy + "-wal");

  Db reader(copy, nullptr);  // SQLite's own layer, rebuilding its WAL index from the file
  long long rows = static_cast<long long>(c.transactions) * c.rowsEach;
  EXPECT_EQ(reader.text("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(reader.text("SELECT COUNT(*) FROM t"), std::to_string(rows));
  EXPECT_EQ(reader.text("SELECT COUNT(*) FROM t WHERE length(body) = " + std::to_string(c.rowBytes)),
            std::to_string(rows));
  if (c.rewriteInTx) {
    // Each transaction's update also moved the rows of the ones before.
    EXPECT_EQ(reader.text("SELECT MIN(n) > 1000000 FROM t"), "1");
  }
  // And the live reader through the layer sees the same.
  EXPECT_EQ(writer.text("SELECT COUNT(*) FROM t"), std::to_string(rows));
}

INSTANTIATE_TEST_SUITE_P(Commits, SqliteWalVfsTest,
                         ::testing::Values(Case{"small", 2000, 50, 3, 100, false},
                                           Case{"larger_than_one_write", 2000, 3, 400, 3000, false},
                                           Case{"spilling_with_rewrites", 8, 4, 300, 2000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace server::testing
