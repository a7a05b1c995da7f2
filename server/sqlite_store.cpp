#include "server/sqlite_store.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "server/schema.h"
#include "server/sqlite_connection.h"

namespace server {

namespace {

using Kind = StoreError::Kind;

// A write waiting for the writer thread. It lives on the requesting thread's stack until it has been
// marked done.
struct WriteJob {
  const Store::Body* body;
  Deadline deadline;
  enum class State { kQueued, kRunning, kDone } state = State::kQueued;
  std::exception_ptr error;
  std::condition_variable done;
  // Jobs of the same batch that this one marks done and wakes once it is woken itself, so that the
  // writer makes one wake-up call per batch instead of one per write (see finishBatch).
  WriteJob* wakes[2] = {nullptr, nullptr};

  // Under the queue mutex: a waiter that sees kDone returns and frees its job at once.
  void finish() {
    state = State::kDone;
    done.notify_one();
  }
};

// Checkpoints: the WAL is copied back into the database file once it has grown past this many pages.
// SQLite's own automatic checkpoint (every 1000 pages) runs inside the commit that crosses it, copying every
// page and syncing both files while all other writes wait. Here a background connection does that
// bulk of the work. It cannot finish the job alone, though: commits go on while it copies, so the
// WAL is never fully copied, and SQLite starts the WAL over from its beginning only after a complete
// checkpoint that no reader still depends on; left at that, the WAL would grow without end under
// steady writes. So once the background pass is done, the writer thread itself, between two batches,
// copies the few frames committed meanwhile and waits for the readers of older snapshots to finish
// (a "restart" checkpoint; readers that start meanwhile read from the database file), and its next
// transaction starts the WAL over. That costs the writer a fraction of a millisecond and two syncs
// once per cycle, so the cycle is made longer than SQLite's: 4000 pages, 16 MiB of WAL.
constexpr int kCheckpointPages = 4000;
// How long the writer's restart checkpoint waits for readers of older snapshots.
constexpr int kCatchUpWaitMs = 20;

// A batch is cut at this many writes so that the first of them is not answered much later than if
// it had run alone.
constexpr std::size_t kMaxBatch = 64;

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const SqliteOptions& options) : busyTimeoutMs_(options.busyTimeoutMs) {
    writer_ = openConnection(options.path, options.busyTimeoutMs, false);
    migrate();
    bool file = options.path != ":memory:" && !options.path.empty();
    if (file) {
      for (int i = 0; i < std::max(1, options.readConnections); ++i) {
        readers_.push_back(openConnection(options.path, options.busyTimeoutMs, true));
        idle_.push_back(readers_.back().get());
      }
      checkpointer_ = openConnection(options.path, options.busyTimeoutMs, false);
      sqlite3_wal_hook(writer_->db, &SqliteStore::walGrew, this);
      checkpointThread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "sqlite-ckpt");
        checkpointLoop();
      });
    }
    writerThread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "sqlite-writer");
      writerLoop();
    });
  }

  ~SqliteStore() override {
    {
      std::lock_guard lock(queueMutex_);
      stopping_ = true;
    }
    queueChanged_.notify_one();
    writerThread_.join();
    {
      std::lock_guard lock(checkpointMutex_);
      checkpointStopping_ = true;
    }
    checkpointChanged_.notify_one();
    if (checkpointThread_.joinable()) checkpointThread_.join();
  }

  void read(Deadline deadline, const Body& body) override {
    if (readers_.empty()) return write(deadline, body);
    Connection* conn = acquireReader(deadline);
    struct Release {
      SqliteStore* self;
      Connection* conn;
      ~Release() { self->releaseReader(conn); }
    } release{this, conn};
    conn->deadline = deadline;
    conn->control("BEGIN");
    try {
      runHook();
      SqliteTx tx(*conn);
      body(tx);
      conn->control("COMMIT");
    } catch (...) {
      conn->controlQuietly("ROLLBACK");
      conn->deadline = Deadline::max();
      throw;
    }
    conn->deadline = Deadline::max();
  }

  // Hands the write to the writer thread and waits for its commit. A write still queued when its
  // deadline passes is withdrawn; one already running is interrupted by the deadline.
  void write(Deadline deadline, const Body& body) override {
    WriteJob job{&body, deadline};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&job);
    queueChanged_.notify_one();
    if (!job.done.wait_until(lock, deadline, [&] { return job.state != WriteJob::State::kQueued; })) {
      queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
      throw StoreError(Kind::kRetry, "deadline passed waiting for the writer");
    }
    job.done.wait(lock, [&] { return job.state == WriteJob::State::kDone; });
    for (WriteJob* next : job.wakes) {
      if (next) next->finish();
    }
    if (job.error) std::rethrow_exception(job.error);
  }

  void ping(Deadline deadline) override {
    read(deadline, [](Tx& tx) { tx.query("SELECT 1", {}); });
  }

  std::string kind() const override { return "sqlite"; }

 private:
  // Group commit: takes every write queued so far and runs them in one transaction, each inside its
  // own savepoint. A write that fails is rolled back to its savepoint alone; the others commit
  // together, and all of them are answered only after that commit.
  void writerLoop() {
    std::vector<WriteJob*> batch;
    while (true) {
      {
        std::unique_lock lock(queueMutex_);
        queueChanged_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::size_t n = std::min(queue_.size(), kMaxBatch);
        batch.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        for (WriteJob* job : batch) job->state = WriteJob::State::kRunning;
      }
      runBatch(batch);
      finishBatch(batch);
      catchUpCheckpoint();
    }
  }

  // Wakes the batch's waiters as a binary tree: the writer wakes the first, and each waiter wakes
  // two more before it returns. A wake-up is a system call that may have to reach another CPU; made
  // by the waiters, they run in parallel instead of one after another on the writer's thread.
  void finishBatch(const std::vector<WriteJob*>& batch) {
    std::lock_guard lock(queueMutex_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      for (std::size_t k = 0; k < 2; ++k) {
        std::size_t child = 2 * i + 1 + k;
        batch[i]->wakes[k] = child < batch.size() ? batch[child] : nullptr;
      }
    }
    batch.front()->finish();
  }

  void runBatch(const std::vector<WriteJob*>& batch) {
    Connection& c = *writer_;
    std::size_t next = 0;
    // Normally one pass; another transaction starts only after SQLite itself dropped the open one.
    while (next < batch.size()) {
      try {
        c.control("BEGIN IMMEDIATE");
      } catch (...) {
        for (std::size_t i = next; i < batch.size(); ++i) batch[i]->error = std::current_exception();
        return;
      }
      std::vector<WriteJob*> staged;
      bool lost = false;
      for (; next < batch.size() && !lost; ++next) {
        WriteJob& job = *batch[next];
        if (SteadyClock::now() > job.deadline) {
          job.error =
              std::make_exception_ptr(StoreError(Kind::kRetry, "deadline passed waiting for the writer"));
          continue;
        }
        c.deadline = job.deadline;
        try {
          c.control("SAVEPOINT request");
          runHook();
          SqliteTx tx(c);
          (*job.body)(tx);
          c.control("RELEASE request");
          staged.push_back(&job);
        } catch (...) {
          job.error = std::current_exception();
          // An interrupted write or an I/O error can make SQLite roll back the whole transaction;
          // the writes staged before this one are then gone and are refused for a retry.
          lost = sqlite3_get_autocommit(c.db) != 0;
          if (!lost) {
            c.controlQuietly("ROLLBACK TO request");
            c.controlQuietly("RELEASE request");
          }
        }
        c.deadline = Deadline::max();
      }
      if (lost) {
        auto error = std::make_exception_ptr(
            StoreError(Kind::kRetry, "rolled back with another write of the same transaction"));
        for (WriteJob* job : staged) job->error = error;
        continue;
      }
      try {
        c.control("COMMIT");
      } catch (...) {
        c.controlQuietly("ROLLBACK");
        for (WriteJob* job : staged) job->error = std::current_exception();
      }
    }
  }

  // Called by SQLite on the writer thread after each commit, with the WAL's size in pages.
  static int walGrew(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    if (pages >= kCheckpointPages && store->checkpointStage_ == CheckpointStage::kIdle) {
      {
        std::lock_guard lock(store->checkpointMutex_);
        store->checkpointStage_ = CheckpointStage::kBackground;
      }
      store->checkpointChanged_.notify_one();
    }
    return SQLITE_OK;
  }

  // The background pass. A passive checkpoint copies what no reader still needs and never blocks
  // the writer.
  void checkpointLoop() {
    while (true) {
      {
        std::unique_lock lock(checkpointMutex_);
        checkpointChanged_.wait(
            lock, [&] { return checkpointStage_ == CheckpointStage::kBackground || checkpointStopping_; });
        if (checkpointStopping_) return;
      }
      sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      checkpointStage_ = CheckpointStage::kCatchUp;
    }
  }

  // On the writer thread between batches (no transaction open): completes the background pass. The
  // wait for readers is kept short; when it fails, the next cycle tries again.
  void catchUpCheckpoint() {
    if (checkpointStage_ != CheckpointStage::kCatchUp) return;
    sqlite3_busy_timeout(writer_->db, kCatchUpWaitMs);
    sqlite3_wal_checkpoint_v2(writer_->db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    sqlite3_busy_timeout(writer_->db, busyTimeoutMs_);
    checkpointStage_ = CheckpointStage::kIdle;
  }

  void migrate() {
    Connection& c = *writer_;
    c.control("BEGIN IMMEDIATE");
    try {
      SqliteTx tx(c);
      auto exists = tx.one("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'server_meta'", {});
      if (!exists) c.run(schemaScript(kSqliteAutoId).c_str());
      auto version = tx.one("SELECT meta_value FROM server_meta WHERE meta_name = 'schema_version'", {});
      if (!version || version->integer(0) > kSchemaVersion) {
        throw StoreError(Kind::kDefect, "the store's schema version is newer than this server knows");
      }
      c.control("COMMIT");
    } catch (...) {
      c.controlQuietly("ROLLBACK");
      throw;
    }
  }

  Connection* acquireReader(Deadline deadline) {
    std::unique_lock lock(poolMutex_);
    if (!poolFree_.wait_until(lock, deadline, [&] { return !idle_.empty(); })) {
      throw StoreError(Kind::kRetry, "deadline passed waiting for a read connection");
    }
    Connection* c = idle_.back();
    idle_.pop_back();
    return c;
  }

  void releaseReader(Connection* c) {
    {
      std::lock_guard lock(poolMutex_);
      idle_.push_back(c);
    }
    poolFree_.notify_one();
  }

  std::unique_ptr<Connection> writer_;
  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<WriteJob*> queue_;
  bool stopping_ = false;
  std::thread writerThread_;

  std::unique_ptr<Connection> checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointChanged_;
  // kIdle -> kBackground (writer, WAL past the size) -> kCatchUp (background pass done) -> kIdle
  // (writer, after its restart checkpoint).
  enum class CheckpointStage { kIdle, kBackground, kCatchUp };
  std::atomic<CheckpointStage> checkpointStage_{CheckpointStage::kIdle};
  bool checkpointStopping_ = false;
  int busyTimeoutMs_;
  std::thread checkpointThread_;

  std::vector<std::unique_ptr<Connection>> readers_;
  std::vector<Connection*> idle_;
  std::mutex poolMutex_;
  std::condition_variable poolFree_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const SqliteOptions& options) {
  // SQLite keeps allocation statistics under one process-wide mutex unless told not to; with a
  // connection per server thread that mutex becomes the most contended lock of the server. The
  // setting only takes before SQLite first initialises; later it is refused and changes nothing.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteStore>(options);
}

}  // namespace server
