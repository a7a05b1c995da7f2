#include "server/sqlite_store.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "server/schema.h"
#include "server/sqlite_connection.h"

namespace server {

namespace {

using Kind = StoreError::Kind;

// A write handed to the writer thread. The requesting thread and the writer each hold a reference;
// the last one to let go frees it, so a waiter that gives up at its deadline can return at once even
// though the job is still in the writer's hands.
struct WriteJob {
  const Store::Body* body;
  Deadline deadline;
  // kQueued -> kRunning (the writer took it) or kWithdrawn (its waiter gave up first). Once running,
  // the waiter waits for the answer however long it takes: the write may already be committed.
  enum Stage : int { kQueued, kRunning, kWithdrawn };
  std::atomic<int> stage{kQueued};
  std::binary_semaphore done{0};  // released once `error` is final
  std::exception_ptr error;
  WriteJob* next = nullptr;  // the hand-off list
  std::atomic<int> refs{2};

  WriteJob(const Store::Body* b, Deadline d) : body(b), deadline(d) {}

  void release() {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};

// A list of jobs handed from one thread to another without a lock, and the receiving thread's sleep
// when it is empty. A sender that loses its CPU while pushing never holds up the receiver.
class JobList {
 public:
  void push(WriteJob* job) {
    job->next = head_.load(std::memory_order_relaxed);
    while (!head_.compare_exchange_weak(job->next, job)) {
    }
    // The Dekker pair with wait(): either the sender sees the flag and wakes the receiver, or the
    // receiver sees the chain.
    if (asleep_.exchange(0) == 1) asleep_.notify_one();
  }

  // Everything pushed so far, oldest first, appended to `out`.
  void take(std::deque<WriteJob*>& out) {
    WriteJob* list = head_.exchange(nullptr, std::memory_order_acquire);
    WriteJob* oldestFirst = nullptr;
    while (list) {
      WriteJob* next = list->next;
      list->next = oldestFirst;
      oldestFirst = list;
      list = next;
    }
    for (; oldestFirst; oldestFirst = oldestFirst->next) out.push_back(oldestFirst);
  }

  // Sleeps until something is pushed or wake() is called.
  void wait() {
    asleep_.store(1);
    if (head_.load() == nullptr && !woken_.load()) asleep_.wait(1);
    asleep_.store(0);
  }

  // Ends the receiver's current and every later wait().
  void wake() {
    woken_.store(true);
    asleep_.store(0);
    asleep_.notify_one();
  }
  bool woken() const { return woken_.load(); }

 private:
  std::atomic<WriteJob*> head_{nullptr};  // newest first
  std::atomic<int> asleep_{0};            // 1 while the receiver sleeps (or is about to)
  std::atomic<bool> woken_{false};
};

// Checkpoints copy the write-ahead log back into the database file. The writer runs SQLite's own
// automatic one (a passive checkpoint once the log holds 1000 pages), but after answering a batch
// rather than inside its commit. A passive checkpoint never waits for readers, so under
// steady reads it copies only up to the oldest reader's snapshot; the log then never starts over and
// grows without end (to 178 MB in the store's test of steady writes and reads). So past
// kRestartPages the writer runs a restart checkpoint, which waits (the busy time-out) for the readers
// of older snapshots to finish, and its next transaction starts the log over.
constexpr int kAutoCheckpointPages = 1000;
constexpr int kRestartPages = 4000;

// The writer thread's scheduling priority (nice value; 0 is the normal one).
constexpr int kWriterNice = -5;

// A batch is cut at this many writes so that the first of them is not answered much later than if
// it had run alone.
constexpr std::size_t kMaxBatch = 64;

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const SqliteOptions& options) {
    writer_ = openConnection(options.path, options.busyTimeoutMs, options.synchronous, false);
    migrate();
    sqlite3_wal_hook(writer_->db, &SqliteStore::walGrew, this);
    bool file = options.path != ":memory:" && !options.path.empty();
    if (file) {
      for (int i = 0; i < std::max(1, options.readConnections); ++i) {
        readers_.push_back(openConnection(options.path, options.busyTimeoutMs, options.synchronous, true));
        idle_.push_back(readers_.back().get());
      }
    }
    writerThread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "sqlite-writer");
      // Every write waits for this one thread: on a busy machine it should not queue for a CPU
      // behind the request threads. Raising the priority needs CAP_SYS_NICE; without it the call
      // is refused and the writer keeps the normal priority, which changes nothing else.
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNice);
      writerLoop();
    });
  }

  ~SqliteStore() override {
    // The writer stops once it has run and answered everything queued.
    incoming_.wake();
    writerThread_.join();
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
    auto* job = new WriteJob(&body, deadline);
    struct Release {
      WriteJob* job;
      ~Release() { job->release(); }
    } release{job};
    incoming_.push(job);
    if (!job->done.try_acquire_until(deadline)) {
      int queued = WriteJob::kQueued;
      if (job->stage.compare_exchange_strong(queued, WriteJob::kWithdrawn)) {
        throw StoreError(Kind::kRetry, "deadline passed waiting for the writer");
      }
      job->done.acquire();
    }
    if (job->error) std::rethrow_exception(job->error);
  }

  void ping(Deadline deadline) override {
    read(deadline, [](Tx& tx) { tx.query("SELECT 1", {}); });
  }

  std::string kind() const override { return "sqlite"; }
  bool writesOneAtATime() const override { return true; }

 private:
  // Group commit: takes every write queued so far and runs them in one transaction, each inside its
  // own savepoint. A write that fails is rolled back to its savepoint alone; the others commit
  // together, and all of them are answered only after that commit.
  void writerLoop() {
    std::deque<WriteJob*> pending;
    std::vector<WriteJob*> batch;
    while (true) {
      if (pending.empty()) incoming_.take(pending);
      if (pending.empty()) {
        if (incoming_.woken()) return;
        incoming_.wait();
        continue;
      }
      batch.clear();
      while (!pending.empty() && batch.size() < kMaxBatch) {
        WriteJob* job = pending.front();
        pending.pop_front();
        int queued = WriteJob::kQueued;
        if (job->stage.compare_exchange_strong(queued, WriteJob::kRunning)) {
          batch.push_back(job);
        } else {
          job->release();  // its waiter gave up and has gone
        }
      }
      if (batch.empty()) continue;
      runBatch(batch);
      // Each wake-up of a sleeping waiter is a system call here. Handing them to another thread
      // spares the writer those, but the answers then wait for that thread to get a CPU: measured
      // under load it answered later and lowered the rate (bench/server/README.md), as a wake-up
      // tree did before.
      for (WriteJob* job : batch) job->done.release();
      for (WriteJob* job : batch) job->release();
      checkpoint();
    }
  }

  // Called by SQLite on the writer thread after each commit, with the log's size in pages.
  static int walGrew(void* self, sqlite3*, const char*, int pages) {
    static_cast<SqliteStore*>(self)->walPages_ = pages;
    return SQLITE_OK;
  }

  void checkpoint() {
    if (walPages_ < kAutoCheckpointPages) return;
    int mode = walPages_ >= kRestartPages ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
    // A busy restart (readers outlasting the time-out) changes nothing: the next commit, still past
    // the size, tries again, as SQLite's own automatic checkpoint does.
    sqlite3_wal_checkpoint_v2(writer_->db, nullptr, mode, nullptr, nullptr);
    walPages_ = 0;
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
  JobList incoming_;  // writes handed to the writer
  int walPages_ = 0;  // the log's size after the latest commit (writer thread only)
  std::thread writerThread_;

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
