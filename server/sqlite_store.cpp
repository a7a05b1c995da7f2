#include "server/sqlite_store.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "server/futex.h"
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
  // kNotDone -> kSleeping (the waiter sleeps on it) -> kDone, or kNotDone -> kDone.
  enum : std::uint32_t { kNotDone, kDone, kSleeping };
  std::atomic<std::uint32_t> done{kNotDone};
  std::exception_ptr error;
  WriteJob* next = nullptr;  // the writer's hand-off list
  std::atomic<int> refs{2};

  WriteJob(const Store::Body* b, Deadline d) : body(b), deadline(d) {}

  void release() {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  void finish() {
    if (done.exchange(kDone, std::memory_order_acq_rel) == kSleeping) futexWake(done, 1);
  }

  // True once answered; false when the deadline passed first.
  bool waitDone(Deadline until) {
    while (true) {
      std::uint32_t v = done.load(std::memory_order_acquire);
      if (v == kDone) return true;
      if (v == kNotDone && !done.compare_exchange_weak(v, kSleeping, std::memory_order_acq_rel)) continue;
      if (SteadyClock::now() >= until) return false;
      futexWait(done, kSleeping, until);
    }
  }
};

// Checkpoints: the WAL is copied back into the database file once it has grown past this many pages.
// SQLite's own automatic checkpoint (every 1000 pages) runs inside the commit that crosses it, copying every
// page and syncing both files while all other writes wait. Here a background connection does that
// bulk of the work. It cannot finish the job alone, though: commits go on while it copies, so the
// WAL is never fully copied, and SQLite starts the WAL over from its beginning only after a complete
// checkpoint that no reader still depends on; left at that, the WAL would grow without end under
// steady writes. So the background connection makes passes until the frames committed during its last
// pass are few; then the writer thread itself, between two batches, copies those and waits for the
// readers of older snapshots to finish (a "restart" checkpoint; readers that start meanwhile read
// from the database file), and its next transaction starts the WAL over. That costs the writer two
// syncs and a few milliseconds once per cycle, so the cycle is made longer than SQLite's: it starts
// at 4000 pages (16 MiB of WAL), and the WAL may grow to about three times that while the background
// passes run under full load.
constexpr int kCheckpointPages = 4000;
// The background passes end once at most this many frames came in during a pass, or once the WAL
// holds this many (about 40 MiB); the writer copies the rest.
constexpr int kCatchUpFrames = 256;
constexpr int kMaxBackgroundFrames = 10000;
// Past this many frames (about 54 MiB) the writer waits for the background pass to end before its
// next batch. Under writes faster than a pass can copy (large rows, a slow disk), that bounds the
// WAL; otherwise it never happens.
constexpr int kMaxWalFrames = 13000;
// How long the writer's restart checkpoint waits for readers of older snapshots.
constexpr int kCatchUpWaitMs = 20;

// The writer thread's scheduling priority (nice value; 0 is the normal one).
constexpr int kWriterNice = -5;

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
      // Every write waits for this one thread: on a busy machine it should not queue for a CPU
      // behind the request threads. Raising the priority needs CAP_SYS_NICE; without it the call
      // is refused and the writer keeps the normal priority, which changes nothing else.
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNice);
      writerLoop();
    });
  }

  ~SqliteStore() override {
    stopping_.store(true);
    wakeWriter();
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
    auto* job = new WriteJob(&body, deadline);
    struct Release {
      WriteJob* job;
      ~Release() { job->release(); }
    } release{job};
    // Pushed without a lock, so that a request thread that loses its CPU here never holds up the
    // writer.
    job->next = incoming_.load(std::memory_order_relaxed);
    while (!incoming_.compare_exchange_weak(job->next, job)) {
    }
    if (writerAsleep_.load() == 1) wakeWriter();
    if (!job->waitDone(deadline)) {
      int queued = WriteJob::kQueued;
      if (job->stage.compare_exchange_strong(queued, WriteJob::kWithdrawn)) {
        throw StoreError(Kind::kRetry, "deadline passed waiting for the writer");
      }
      job->waitDone(Deadline::max());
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
      if (pending.empty()) takeIncoming(pending);
      if (pending.empty()) {
        if (stopping_.load()) return;
        // The Dekker pair with write(): either the pusher sees the flag and wakes us, or we see its job.
        writerAsleep_.store(1);
        if (incoming_.load() == nullptr && !stopping_.load()) futexWait(writerAsleep_, 1, Deadline::max());
        writerAsleep_.store(0);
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
      finishBatch(batch);
      if (walPages_.load() >= kMaxWalFrames) waitForBackgroundPass();
      catchUpCheckpoint();
    }
  }

  // Takes the writes handed over so far into the empty `pending`, oldest first.
  void takeIncoming(std::deque<WriteJob*>& pending) {
    WriteJob* list = incoming_.exchange(nullptr, std::memory_order_acquire);
    for (; list; list = list->next) pending.push_front(list);
  }

  void wakeWriter() {
    if (writerAsleep_.exchange(0) == 1) futexWake(writerAsleep_, 1);
  }

  // Answers every waiter of the batch from the writer's thread. Each wake-up of a sleeping waiter
  // is a system call here; passing the wake-ups on from waiter to waiter (a tree) spares the writer
  // those, but every level of the tree then waits for a woken thread to get a CPU, and measured
  // under load that answered later and lowered the rate.
  void finishBatch(const std::vector<WriteJob*>& batch) {
    for (WriteJob* job : batch) job->finish();
    for (WriteJob* job : batch) job->release();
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
    store->walPages_.store(pages);
    if (pages >= kCheckpointPages && store->checkpointStage_ == CheckpointStage::kIdle) {
      {
        std::lock_guard lock(store->checkpointMutex_);
        store->checkpointStage_ = CheckpointStage::kBackground;
      }
      store->checkpointChanged_.notify_one();
    }
    return SQLITE_OK;
  }

  // The background passes. A passive checkpoint copies what no reader still needs and never blocks
  // the writer; each pass copies what was committed during the one before.
  void checkpointLoop() {
    while (true) {
      {
        std::unique_lock lock(checkpointMutex_);
        checkpointChanged_.wait(
            lock, [&] { return checkpointStage_ == CheckpointStage::kBackground || checkpointStopping_; });
        if (checkpointStopping_) return;
      }
      // Passes go on while the frames that came in during each are fewer than during the one
      // before (they catch up) and while the WAL is below its cap. A pass copies what the WAL held
      // when it started; what came in meanwhile is told by the writer's latest commit.
      int lastFresh = std::numeric_limits<int>::max();
      while (true) {
        int frames = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames,
                                           &copied);
        int now = walPages_.load();
        int fresh = now - frames;
        if (rc != SQLITE_OK || fresh <= kCatchUpFrames || fresh >= lastFresh || now >= kMaxBackgroundFrames) {
          break;
        }
        lastFresh = fresh;
      }
      {
        std::lock_guard lock(checkpointMutex_);
        checkpointStage_ = CheckpointStage::kCatchUp;
      }
      checkpointDone_.notify_one();
    }
  }

  // On the writer thread between batches (no transaction open): completes the background pass. The
  // wait for readers is kept short; when it fails, the next cycle tries again.
  void waitForBackgroundPass() {
    std::unique_lock lock(checkpointMutex_);
    checkpointDone_.wait(lock, [&] { return checkpointStage_ != CheckpointStage::kBackground; });
  }

  static int briefBusyWait(void*, int tries) {
    constexpr int kStepMicros = 50;
    if (tries >= kCatchUpWaitMs * 1000 / kStepMicros) return 0;
    usleep(kStepMicros);
    return 1;
  }

  void catchUpCheckpoint() {
    if (checkpointStage_ != CheckpointStage::kCatchUp) return;
    // SQLite's own busy time-out sleeps 1, 2, 5, 10... ms between tries; readers finish within
    // microseconds, so this one looks again every 50 µs.
    sqlite3_busy_handler(writer_->db, &SqliteStore::briefBusyWait, nullptr);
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
  // Writes handed over and not yet taken by the writer, newest first.
  std::atomic<WriteJob*> incoming_{nullptr};
  // 1 while the writer sleeps for lack of writes (or is about to).
  std::atomic<std::uint32_t> writerAsleep_{0};
  std::atomic<bool> stopping_{false};
  std::thread writerThread_;

  std::unique_ptr<Connection> checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointChanged_;
  std::condition_variable checkpointDone_;
  // kIdle -> kBackground (writer, WAL past the size) -> kCatchUp (background pass done) -> kIdle
  // (writer, after its restart checkpoint).
  enum class CheckpointStage { kIdle, kBackground, kCatchUp };
  std::atomic<CheckpointStage> checkpointStage_{CheckpointStage::kIdle};
  std::atomic<int> walPages_{0};  // the WAL's size after the latest commit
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
